#include "programs/panel/paint_recovery.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "emit/layout_text.h"
#include "inspect/drawing_input.h"
#include "system/file_io.h"
#include "system/output_file.h"

namespace panel {

namespace {

// Writes `grid` in `form` to `path`, replacing what is there as every save
// does, with the permissions, owner and group of `original` when it is
// there: the changes show no more than their file. 0, or the system's
// reason it could not.
int write_recovery(const std::string& path, const std::string& original, const layout_grid& grid,
                   const layout_text_form& form) {
  int source = open_for_reading(original.c_str());
  output_file output;
  if (source >= 0) output.take_mode_from(source);
  output_preparation prepared = output.prepare(path.c_str(), {});
  int error = prepared == output_opening::ready ? 0 : prepared.error != 0 ? prepared.error : EINVAL;
  if (error == 0) {
    std::string text = layout_text_bytes(grid, form);
    output.sink().write(text.data(), text.size());
    output_commit committed = output.commit();
    if (!committed) error = committed.error != 0 ? committed.error : EIO;
  }
  if (source >= 0) close_file(source);  // only read: nothing to lose
  return error;
}

// Reads the recovery file `name`, written in `form`, into `grid`; false
// with `why` set when it cannot be read.
bool read_recovery(const std::string& name, const layout_text_form& form, layout_grid& grid,
                   std::string& why) {
  int fd = open_for_reading(name.c_str());
  if (fd < 0) {
    why = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  auto input = std::make_unique<inspect::drawing_input>();
  fd_byte_source source(fd);
  bool loaded = inspect::load_drawing_input(
      *input, name, source, form.utf8 ? inspect::input_encoding::utf8 : inspect::input_encoding::cp437);
  close_file(fd);  // only read: nothing to lose
  if (!loaded) {
    why = "cannot read " + name + ": " +
          (input->errors.empty() ? std::string("it is not a drawing") : input->errors.front().text);
    return false;
  }
  grid = input->drawing().grid;
  return true;
}

}  // namespace

std::string recovery_name(const std::string& file) { return file + ".save"; }

std::string keep_unsaved_changes(const painted_files& files, const paint::document& doc) {
  std::string screen = recovery_name(files.names.screen);
  std::string entry = recovery_name(files.names.entry);
  bool with_entry = saves_entry(files, doc);
  // The entry first: a screen kept newer than its drawing is what the next
  // painter looks for, and it should find the entry already there.
  if (with_entry) {
    if (int error = write_recovery(entry, files.names.entry, doc.entry(), files.entry_form); error != 0)
      return "cannot keep the unsaved changes in " + entry + ": " + std::strerror(error);
  } else {
    file_facts stale;
    if (facts_of_path(entry.c_str(), stale)) remove_file(entry.c_str());
  }
  if (int error = write_recovery(screen, files.names.screen, doc.screen(), files.screen_form); error != 0)
    return "cannot keep the unsaved changes in " + screen + ": " + std::strerror(error);
  return "the unsaved changes are kept in " + screen + (with_entry ? " and " + entry : "") +
         "; panel paint " + files.names.stem + " offers to recover them";
}

std::optional<recovery_files> find_recovery(const painted_files& files, std::string& why) {
  why.clear();
  recovery_files found;
  found.screen_name = recovery_name(files.names.screen);
  file_facts kept;
  if (!facts_of_path(found.screen_name.c_str(), kept) || !kept.regular) return std::nullopt;
  file_facts screen;
  if (facts_of_path(files.names.screen.c_str(), screen) && screen.modified >= kept.modified)
    return std::nullopt;
  if (!read_recovery(found.screen_name, files.screen_form, found.screen, why)) return std::nullopt;
  std::string entry = recovery_name(files.names.entry);
  file_facts entry_kept;
  if (facts_of_path(entry.c_str(), entry_kept) && entry_kept.regular) {
    if (!read_recovery(entry, files.entry_form, found.entry, why)) return std::nullopt;
    found.entry_name = entry;
  }
  return found;
}

}  // namespace panel
