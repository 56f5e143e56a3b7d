#include "programs/panel/paint_files.h"

#include <cerrno>
#include <cstring>

#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "emit/dos_text_output.h"
#include "emit/layout_text.h"
#include "inspect/layout_file.h"
#include "system/file_io.h"
#include "system/output_file.h"
#include "programs/panel/diagnostics.h"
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

// How writing one file went: done, or why not, and whether it was written
// where it stands rather than replaced.
struct grid_written {
  bool done = false;
  bool in_place = false;
  bool as_it_was = true;
  int error = 0;
};

// Makes `output` ready to write `path`: whether it is, and whether in place.
grid_written prepare_grid(output_file& output, const std::string& path) {
  output_preparation prepared = output.prepare(path.c_str(), {});
  if (prepared != output_opening::ready) return {false, false, true, prepared.error};
  return {true, output.how() == output_file::method::in_place, true, 0};
}

// Writes `grid` in `form` through the prepared `output` and puts it in place.
grid_written commit_grid(output_file& output, const layout_grid& grid, const layout_text_form& form) {
  std::string text = layout_text_bytes(grid, form);
  // A failed write is remembered by the sink and makes the commit fail.
  output.sink().write(text.data(), text.size());
  output_commit committed = output.commit();
  return {committed.done, committed.in_place, committed.as_it_was, committed.error};
}

// Why `name` could not be written, and what it holds now.
std::string not_written(const std::string& name, const grid_written& result) {
  std::string said = "cannot write " + name;
  if (result.error != 0) said += ": " + std::string(std::strerror(result.error));
  return said + (result.as_it_was ? "; it is as it was" : "; it may be cut short");
}

// The files that saving writes: NAME.scr (false), and NAME.ent (true) when
// saves_entry().
std::vector<bool> files_to_save(const painted_files& files, const paint::document& doc) {
  if (saves_entry(files, doc)) return {false, true};
  return {false};
}

const std::string& name_of(const painted_files& files, bool entry) {
  return entry ? files.names.entry : files.names.screen;
}

template <typename files_type>
auto& known_of(files_type& files, bool entry) {
  return entry ? files.entry_file : files.screen_file;
}

// What the painter knows of the file `fd` it has just opened (or, with -1,
// found missing).
file_on_disk found(int fd) {
  file_on_disk file;
  file.present = fd >= 0;
  // With no facts, the file counts as changed at the next save: asked about, not lost.
  if (file.present && !facts_of_file(fd, file.facts)) file.facts = {};
  file.backed_up = !file.present;
  return file;
}

// The file `name` as the painter has just written it.
void written(const std::string& name, file_on_disk& known) {
  known = {};
  known.present = facts_of_path(name.c_str(), known.facts);
  known.backed_up = true;
}

// Copies `path` as it is now to path~, which takes its permission bits and,
// where allowed, its owner and group: a backup shows no more than its file.
// 0 when it is kept, else the system's reason (an errno value).
int back_up(const std::string& path) {
  int fd = open_for_reading(path.c_str());
  if (fd < 0) return errno;
  file_facts source_facts;
  // A device or FIFO has no end to copy; saving refuses those before this.
  int error = !facts_of_file(fd, source_facts) ? errno : source_facts.regular ? 0 : EINVAL;
  output_file output;
  output.take_mode_from(fd);
  if (error == 0) {
    output_preparation prepared = output.prepare((path + "~").c_str(), {fd});
    if (prepared != output_opening::ready) error = prepared.error != 0 ? prepared.error : EINVAL;
  }
  fd_byte_source source(fd);
  char buffer[64 * 1024];
  for (std::size_t count; error == 0 && (count = source.read(buffer, sizeof buffer)) > 0;)
    if (!output.sink().write(buffer, count)) error = errno != 0 ? errno : EIO;
  if (error == 0) {
    output_commit committed = output.commit();
    if (!committed) error = committed.error != 0 ? committed.error : EIO;
  } else {
    output.abandon();
  }
  close_file(fd);
  return error;
}

std::optional<painted_files> open_files(const screen_files& names, inspect::input_encoding encoding,
                                        int& status) {
  std::unique_ptr<opened_drawing> drawing =
      open_drawing(names, {.encoding = encoding, .for_editing = true}, status);
  if (!drawing) return std::nullopt;
  painted_files files;
  files.names = drawing->names;
  files.encoding = encoding;
  files.screen_file = found(drawing->screen_fd);
  files.entry_file = found(drawing->entry_fd);
  layout_text_form asked{.utf8 = encoding == inspect::input_encoding::utf8};
  files.screen_form = files.screen_file.present  ? form_of(drawing->screen)
                      : files.entry_file.present ? form_of(drawing->entry)
                                                 : asked;
  files.entry_form = files.entry_file.present ? form_of(drawing->entry) : files.screen_form;
  files.screen = drawing->screen.drawing().grid;
  files.entry = drawing->entry.drawing().grid;
  for (const inspect::finding& f : check_drawing(*drawing, {})) {
    if (inspect::changed_by_saving(f.check)) files.changes_on_save.push_back(inspect::format_finding(f));
  }
  note_trailing_blanks(files);
  return files;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : " and ") + names[i];
  return text;
}

}  // namespace

std::optional<painted_files> open_painted_files(std::string_view name, inspect::input_encoding encoding,
                                                int& status) {
  return open_files(screen_files_for(name), encoding, status);
}

bool saves_entry(const painted_files& files, const paint::document& doc) {
  return files.entry_file.present || files.writes_entry || !doc.fields().empty();
}

std::string encoding_label(const painted_files& files, const paint::document& doc) {
  auto word = [](const layout_text_form& form) { return form.utf8 ? "UTF-8" : "CP437"; };
  std::string label = word(files.screen_form);
  if (saves_entry(files, doc) && files.entry_form.utf8 != files.screen_form.utf8)
    label += std::string(", entry ") + word(files.entry_form);
  return label;
}

bool as_known(const file_facts& known, const file_facts& now) {
  return known.same_file_as(now) && known.size == now.size && known.modified == now.modified;
}

std::string reload_painted_files(painted_files& files) {
  // Opening says what fails on standard error, which the painter's screen
  // covers: the first line of it goes to the status line instead.
  std::string why;
  std::optional<painted_files> fresh;
  {
    captured_errors said;
    int status;
    fresh = open_files(files.names, files.encoding, status);
    why = said.text();
  }
  if (!fresh) {
    return "Not reloaded: " + why.substr(0, why.find('\n'));
  }
  // A backup kept this run, or a file the painter wrote, holds what there
  // was before the painter; one the painter never knew is kept at the save.
  for (auto [now, was] : {std::pair{&fresh->screen_file, &files.screen_file},
                          std::pair{&fresh->entry_file, &files.entry_file}})
    now->backed_up = !now->present || (was->present && was->backed_up);
  files = std::move(*fresh);
  return "";
}

namespace {

// Loads into `input` the file `name` that saving `grid` in `form` writes,
// as opening that file again reads it.
void load_as_saved(inspect::drawing_input& input, const std::string& name, const layout_grid& grid,
                   const layout_text_form& form) {
  std::string bytes = layout_text_bytes(grid, form);
  memory_byte_source source(bytes);
  // Only characters that read back as their bytes are written (the layout
  // text writer's tests hold it to that), so UTF-8 always reads back.
  inspect::load_drawing_input(input, name, source,
                              form.utf8 ? inspect::input_encoding::utf8 : inspect::input_encoding::cp437);
}

}  // namespace

std::vector<inspect::finding> check_painted(const painted_files& files, const paint::document& doc,
                                            const inspect::check_options& options) {
  auto screen = std::make_unique<inspect::drawing_input>();
  load_as_saved(*screen, files.names.screen, doc.screen(), files.screen_form);
  if (!saves_entry(files, doc))
    return inspect::run_checks(screen->drawing(), nullptr, files.names.checked_name(), options);
  auto entry = std::make_unique<inspect::drawing_input>();
  load_as_saved(*entry, files.names.entry, doc.entry(), files.entry_form);
  return inspect::run_checks(screen->drawing(), &entry->drawing(), files.names.checked_name(), options);
}

std::string refusal_to_save(const painted_files& files, const paint::document& doc) {
  for (bool entry : files_to_save(files, doc)) {
    file_facts now;
    if (facts_of_path(name_of(files, entry).c_str(), now) && !now.regular)
      return "Not saved: " + name_of(files, entry) + " is not a regular file";
  }
  return "";
}

std::vector<changed_file> changed_on_disk(const painted_files& files, const paint::document& doc) {
  std::vector<changed_file> changed;
  for (bool entry : files_to_save(files, doc)) {
    const file_on_disk& known = known_of(files, entry);
    changed_file change{entry, !known.present, {}};
    // None now is made anew; a device or FIFO the save refuses.
    if (!facts_of_path(name_of(files, entry).c_str(), change.now) || !change.now.regular) continue;
    if (change.created || !as_known(known.facts, change.now)) changed.push_back(change);
  }
  return changed;
}

std::string describe_changes(const painted_files& files, const std::vector<changed_file>& changed) {
  std::vector<std::string> names[2];  // changed, created
  for (const changed_file& file : changed)
    names[file.created].push_back(file.entry ? files.names.entry : files.names.screen);
  std::vector<std::string> parts;
  if (!names[0].empty()) parts.push_back(joined(names[0]) + " changed");
  if (!names[1].empty())
    parts.push_back(joined(names[1]) + (names[1].size() > 1 ? " were" : " was") + " created");
  return joined(parts) + " on disk.";
}

void write_over(painted_files& files, const std::vector<changed_file>& changed) {
  for (const changed_file& file : changed) {
    file_on_disk& known = file.entry ? files.entry_file : files.screen_file;
    known.present = true;
    known.facts = file.now;
    known.backed_up = false;
    known.keeping_other_version = true;
  }
}

save_outcome save_painted_files(painted_files& files, const paint::document& doc, bool without_backup) {
  save_outcome outcome;
  if (std::string refused = refusal_to_save(files, doc); !refused.empty()) {
    outcome.message = refused;
    return outcome;
  }
  std::vector<bool> targets = files_to_save(files, doc);
  // Asked about before this; a change since the question is asked about anew.
  std::vector<changed_file> changed = changed_on_disk(files, doc);
  if (!changed.empty()) {
    outcome.message = "Not saved: " + describe_changes(files, changed);
    return outcome;
  }
  // Both files are made ready first: one that cannot be written at all
  // (a folder that takes no new file for one that is not there) leaves the
  // other untouched too.
  output_file outputs[2];
  bool in_place = false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    grid_written prepared = prepare_grid(outputs[i], name_of(files, targets[i]));
    if (!prepared.done) {
      outcome.message = "Not saved: cannot write " + name_of(files, targets[i]) + ": " +
                        std::strerror(prepared.error) + "; nothing was written";
      return outcome;
    }
    in_place = in_place || prepared.in_place;
  }
  std::vector<std::string> kept_others;
  std::vector<std::string> without;
  for (bool entry : targets) {
    const std::string& name = name_of(files, entry);
    file_on_disk& known = known_of(files, entry);
    file_facts now;
    // A backup only of what is there: a file removed meanwhile is made anew.
    if (known.backed_up || !facts_of_path(name.c_str(), now)) continue;
    if (int error = back_up(name); error != 0) {
      if (!without_backup) {
        outcome.no_backup = "cannot keep a backup in " + name + "~: " + std::strerror(error);
        return outcome;
      }
      without.push_back(name);
      continue;
    }
    known.backed_up = true;
    if (known.keeping_other_version) kept_others.push_back(name + "~");
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    bool entry = targets[i];
    const std::string& name = name_of(files, entry);
    grid_written result = entry ? commit_grid(outputs[i], doc.entry(), files.entry_form)
                                : commit_grid(outputs[i], doc.screen(), files.screen_form);
    if (!result.done) {
      outcome.message = entry ? "Saved " + files.names.screen + ", but " + not_written(name, result)
                              : "Not saved: " + not_written(name, result);
      return outcome;
    }
    in_place = in_place || result.in_place;
    written(name, known_of(files, entry));
    files.saved_once = true;
  }
  outcome.saved = true;
  std::string said = "Saved " + files.names.screen;
  if (targets.size() > 1) said += " and " + files.names.entry;
  // Never silent: a file written over where it stands had no new file to
  // fall back on had the save been cut short. Both files share a folder.
  if (in_place && !without.empty()) said += " in place (the folder takes no new file), no backup";
  else if (in_place) said += " (written in place: the folder takes no new file)";
  else if (!without.empty()) said += ", without a backup of " + joined(without);
  if (!kept_others.empty()) said += "; what was on disk is kept in " + joined(kept_others);
  outcome.message = said + ".";
  return outcome;
}

painted_files renamed_files(const painted_files& files, const paint::document& doc,
                            const screen_files& names) {
  painted_files renamed;
  renamed.names = names;
  renamed.encoding = files.encoding;
  renamed.screen_form = files.screen_form;
  renamed.entry_form = files.entry_form;
  renamed.screen = doc.screen();
  renamed.entry = doc.entry();
  // What opening the drawing found to change was in the files left behind.
  renamed.saved_once = true;
  for (bool entry : {false, true}) {
    file_on_disk& known = known_of(renamed, entry);
    known.present = facts_of_path(name_of(renamed, entry).c_str(), known.facts);
    known.backed_up = !known.present;
  }
  renamed.writes_entry = saves_entry(files, doc) || renamed.entry_file.present;
  return renamed;
}

bool same_files(const painted_files& files, const painted_files& other) {
  for (bool entry : {false, true}) {
    file_facts mine, theirs;
    bool here = facts_of_path(name_of(files, entry).c_str(), mine);
    bool there = facts_of_path(name_of(other, entry).c_str(), theirs);
    if (here && there ? !mine.same_file_as(theirs) : name_of(files, entry) != name_of(other, entry))
      return false;
  }
  return true;
}

std::vector<std::string> files_in_the_way(const painted_files& files, const paint::document& doc) {
  std::vector<std::string> names;
  for (bool entry : files_to_save(files, doc)) {
    file_facts now;
    if (facts_of_path(name_of(files, entry).c_str(), now)) names.push_back(name_of(files, entry));
  }
  return names;
}

}  // namespace panel
