#include "programs/panel/paint_files.h"

#include "emit/dos_text_output.h"
#include "emit/layout_text.h"
#include "inspect/layout_file.h"
#include "system/file_io.h"
#include "system/output_file.h"
#include "programs/panel/drawing_files.h"

namespace panel {

namespace {

// Screen rows whose trailing blanks the generated code writes today, which
// the saved file drops.
void note_trailing_blanks(painted_files& files) {
  for (int row = 1; row <= screen_rows; ++row) {
    std::string_view text(files.screen.row_text(row), files.screen.row_length(row));
    std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos || last + 1 == text.size()) continue;
    files.changes_on_save.push_back(files.names.screen + ":" + std::to_string(row) + ":" +
                                    std::to_string(last + 2) +
                                    ": the trailing blanks of the row are dropped");
  }
}

std::string layout_text(const layout_grid& grid) {
  string_byte_sink sink;
  dos_text_output text(sink);
  write_layout_text(text, grid);
  text.flush();
  return sink.text;
}

bool write_grid(const std::string& path, const layout_grid& grid) {
  output_file output;
  if (output.prepare(path.c_str(), {}) != output_opening::ready) return false;
  std::string text = layout_text(grid);
  if (!output.sink().write(text.data(), text.size())) {
    output.abandon();
    return false;
  }
  return output.commit();
}

bool saves_entry(const painted_files& files, const paint::document& doc) {
  return files.entry_existed || !doc.fields().empty();
}

// Copies `path` as it is now to path~.
bool back_up(const std::string& path) {
  int fd = open_for_reading(path.c_str());
  if (fd < 0) return false;
  output_file output;
  bool copied = output.prepare((path + "~").c_str(), {fd}) == output_opening::ready;
  fd_byte_source source(fd);
  char buffer[64 * 1024];
  for (std::size_t count; copied && (count = source.read(buffer, sizeof buffer)) > 0;)
    copied = output.sink().write(buffer, count);
  copied = copied ? output.commit() : (output.abandon(), false);
  close_file(fd);
  return copied;
}

}  // namespace

std::optional<painted_files> open_painted_files(std::string_view name, int& status) {
  std::unique_ptr<opened_drawing> drawing = open_drawing(screen_files_for(name), {.for_editing = true}, status);
  if (!drawing) return std::nullopt;
  painted_files files;
  files.names = drawing->names;
  files.screen_existed = drawing->screen_existed;
  files.entry_existed = drawing->entry_existed;
  files.screen = drawing->screen.drawing().grid;
  files.entry = drawing->entry.drawing().grid;
  for (const inspect::finding& f : check_drawing(*drawing, {})) {
    if (inspect::changed_by_saving(f.check)) files.changes_on_save.push_back(inspect::format_finding(f));
  }
  note_trailing_blanks(files);
  return files;
}

std::vector<inspect::finding> check_painted(const painted_files& files, const paint::document& doc) {
  std::string screen = layout_text(doc.screen());
  if (!saves_entry(files, doc)) return inspect::check_bytes(files.names.checked_name(), screen, nullptr, {});
  std::string entry = layout_text(doc.entry());
  std::string_view entry_bytes = entry;
  return inspect::check_bytes(files.names.checked_name(), screen, &entry_bytes, {});
}

std::string save_painted_files(painted_files& files, const paint::document& doc, bool& saved) {
  saved = false;
  bool with_entry = saves_entry(files, doc);
  if (!files.saved_once) {
    if (files.screen_existed && !back_up(files.names.screen))
      return "Not saved: cannot keep a backup in " + files.names.screen + "~";
    if (files.entry_existed && with_entry && !back_up(files.names.entry))
      return "Not saved: cannot keep a backup in " + files.names.entry + "~";
  }
  if (!write_grid(files.names.screen, doc.screen()))
    return "Not saved: cannot write " + files.names.screen + "; it is as it was";
  files.screen_existed = true;
  files.saved_once = true;
  if (with_entry) {
    if (!write_grid(files.names.entry, doc.entry()))
      return "Saved " + files.names.screen + ", but cannot write " + files.names.entry +
             "; it is as it was";
    files.entry_existed = true;
  }
  saved = true;
  return "Saved " + files.names.screen + (with_entry ? " and " + files.names.entry : "") + ".";
}

}  // namespace panel
