// The files of `panel paint`: opening NAME.scr and NAME.ent, and saving them
// back as DOS text the safe way, with a backup of what was there first and
// never over a change that another program made meanwhile unasked.
#pragma once

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emit/layout_text.h"
#include "inspect/checks.h"
#include "inspect/drawing_input.h"
#include "layout/layout_grid.h"
#include "paint/document.h"
#include "programs/panel/screen_files.h"
#include "system/file_io.h"

namespace panel {

// What the painter last knew of one of its files on disk: from opening it,
// reading it again, or writing it.
struct file_on_disk {
  bool present = false;  // there was a file
  file_facts facts;      // which file, its size and when it changed, when present
  // Nothing there needs keeping before the next write: it was kept as the
  // ~ backup, it was none, or it is what the painter wrote.
  bool backed_up = false;
  // The file on disk was changed by another program and the user chose to
  // write over it: the save keeps that version as the ~ backup and says so.
  bool keeping_other_version = false;
};

struct painted_files {
  screen_files names;
  inspect::input_encoding encoding = inspect::input_encoding::automatic;  // as --input asked
  file_on_disk screen_file;
  file_on_disk entry_file;
  // How each file is saved: as it was when opened. A file that is not there
  // yet takes the other's form, or UTF-8 when --input=utf-8 asked for it.
  layout_text_form screen_form;
  layout_text_form entry_form;
  layout_grid screen;  // as load_layout filled them
  layout_grid entry;
  // What saving will drop or reshape of what the files held, one line each;
  // asked about before the first save.
  std::vector<std::string> changes_on_save;
  bool saved_once = false;
  // NAME.ent is saved even with no field marked: the drawing had one under
  // its earlier name or in the recovery files it came from, or one was there
  // under this name (saved over, so that no other drawing's fields stay
  // beside this screen).
  bool writes_entry = false;
};

// Whether saving the document writes NAME.ent: it marks a field, or the
// entry file existed (writes_entry).
bool saves_entry(const painted_files& files, const paint::document& doc);

// Opens the screen and entry files of NAME, read as `encoding` says; a file
// that does not exist starts empty. On failure says why and returns
// nothing, with `status` the command's exit status.
std::optional<painted_files> open_painted_files(std::string_view name, inspect::input_encoding encoding,
                                                int& status);

// The status line's word for how the files are saved: "UTF-8" or "CP437",
// and the entry file's when it differs ("UTF-8, entry CP437").
std::string encoding_label(const painted_files& files, const paint::document& doc);

// Whether `now` is the file `known` was, with the same content as far as
// its size and time of change tell.
bool as_known(const file_facts& known, const file_facts& now);

// Reads the files from disk again into `files`, as opening them does, the
// backups already kept counting as kept. On failure leaves `files` as they
// were and returns why in one line; "" when all went well.
std::string reload_painted_files(painted_files& files);

// The findings of the checks `options` leaves on, for the files as saving
// the document would write them, read back as opening them again reads
// them: each at its cell.
std::vector<inspect::finding> check_painted(const painted_files& files, const paint::document& doc,
                                            const inspect::check_options& options);

// Why saving the document must write nothing, before anything is asked: a
// file it would write is not a regular file (a link to a device, a FIFO).
// The status line's "Not saved: ..." message; "" when it may save.
std::string refusal_to_save(const painted_files& files, const paint::document& doc);

// A file that saving the document would write over, which is not as the
// painter last knew it: changed in place, replaced, or made where there was
// none. One that was removed is none of these: saving makes it anew.
struct changed_file {
  bool entry = false;    // NAME.ent, else NAME.scr
  bool created = false;  // there was none
  file_facts now;        // as it is now
};

// The files that saving the document would write over and that changed on
// disk since the painter last read or wrote them.
std::vector<changed_file> changed_on_disk(const painted_files& files, const paint::document& doc);

// What happened to them, in one sentence: "p.scr changed on disk.",
// "p.scr changed and p.ent was created on disk."
std::string describe_changes(const painted_files& files, const std::vector<changed_file>& changed);

// The user chose to write over `changed`: they become what the painter knows
// of the files, and each is kept as its ~ backup at the save.
void write_over(painted_files& files, const std::vector<changed_file>& changed);

// How a save went.
struct save_outcome {
  bool saved = false;    // all went well
  std::string message;   // the one-line result for the status line
  // Nothing was written because a backup could not be kept ("cannot keep a
  // backup in p.scr~: Permission denied"); saving without one may be asked.
  std::string no_backup;
};

// Writes the document's screen to NAME.scr and, when it marks a field or the
// entry file existed, its entry grid to NAME.ent, each replaced as
// output_file replaces a file (in place where the folder takes no new file,
// which the message says). Both are made ready before either is written, so
// a file that cannot be written at all leaves both as they were. The first
// save of an existing file keeps its old content as NAME.scr~ (NAME.ent~),
// with its permission bits and, as far as allowed, its owner and group;
// when that backup cannot be kept, nothing is written and `no_backup` says
// why, unless `without_backup` allows saving without it. Nothing is written
// when a file to write is not a regular file, or changed on disk since the
// painter knew it (changed_on_disk() asks about that first).
save_outcome save_painted_files(painted_files& files, const paint::document& doc,
                                bool without_backup = false);

// The files of the drawing saved as `names` (Save As): the document's forms
// and grids, and what is on disk under the new names now, to be backed up
// before a save writes over it.
painted_files renamed_files(const painted_files& files, const paint::document& doc,
                            const screen_files& names);

// Whether `files` name the very files that `other` names (the same files on
// disk, or the same names where there are none).
bool same_files(const painted_files& files, const painted_files& other);

// The files that saving the document would write over, as named: those that
// are there.
std::vector<std::string> files_in_the_way(const painted_files& files, const paint::document& doc);

}  // namespace panel
