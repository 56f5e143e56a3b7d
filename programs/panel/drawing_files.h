// What the commands that read a drawing share: the one way to open and load
// NAME.scr and NAME.ent, the check options and the output.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emit/layout_text.h"
#include "inspect/checks.h"
#include "inspect/drawing_input.h"
#include "programs/panel/screen_files.h"

namespace panel {

// A drawing's two files, loaded, and open for as long as the command needs
// them (an output must not replace either).
class opened_drawing {
 public:
  opened_drawing() = default;
  opened_drawing(const opened_drawing&) = delete;
  opened_drawing& operator=(const opened_drawing&) = delete;
  // Nothing read can be lost by a failed close.
  ~opened_drawing();

  screen_files names;
  inspect::drawing_input screen;
  inspect::drawing_input entry;  // loaded when has_entry()
  bool screen_existed = true;    // false: there was no screen file, and it starts empty
  bool entry_existed = false;
  // An entry file was there but could not be read, which was warned of; the
  // drawing goes on without one.
  bool entry_unread = false;
  int screen_fd = -1;
  int entry_fd = -1;

  bool has_entry() const { return entry_fd >= 0; }
  const inspect::layout_file* entry_drawing() const { return has_entry() ? &entry.drawing() : nullptr; }
};

struct open_options {
  inspect::input_encoding encoding = inspect::input_encoding::cp437;
  // For a drawing to be edited: a file that does not exist starts empty,
  // and one that exists must be readable, the entry file too.
  bool for_editing = false;
  // An entry file that is there but cannot be read (refused, a folder, a
  // device, a FIFO that gets no writer): an error that ends the command, or
  // else a warning, after which the drawing has no entry file.
  bool unreadable_entry_is_error = false;
  // What the first file is called in messages: a file read alone, which may
  // be either kind, is named for what it is.
  const char* screen_role = "screen file";
};

// Opens and loads the files `names` (from screen_files_for). An entry file
// that does not exist counts as none, as for the generators; one that is
// there but cannot be read is as `options` say. When a file cannot be opened
// (a FIFO without a writer among them), or its UTF-8 has no code page 437
// form, says so in the diagnostic form (every character of both files) and
// returns null with `status` set to the command's exit status. An empty
// `names.entry` opens the screen file alone.
std::unique_ptr<opened_drawing> open_drawing(const screen_files& names, const open_options& options,
                                             int& status);

// What the help of each command that reads a drawing says of its files:
// an entry file that is there must be readable, and a FIFO waits only so long.
std::string drawing_files_help();

// Declares --input=auto|cp437|utf-8, which fills `input`, for the commands
// that read a drawing the way panel generate reads it.
CLI::Option* declare_input_option(CLI::App& app, std::string& input);
// The same with `check` judging the value instead of the list's own check.
CLI::Option* declare_input_option(CLI::App& app, std::string& input, CLI::Validator check);
// What --input takes.
std::vector<std::string> input_encoding_names();

// The encoding that --input's value `name` stands for.
inspect::input_encoding encoding_named(const std::string& name);

// The form the file `input` was loaded from is in, for saving it back the
// same way: UTF-8 with its byte-order mark and line ends (those of its
// first line end; CR LF when it has none) when it was read as UTF-8, else
// code page 437 with CR LF.
layout_text_form form_of(const inspect::drawing_input& input);

// The note lines, each ending in a line feed, for files whose names the
// classic generators will not find on a case-sensitive system: FORM.SCR,
// where panelpas and panelc open FORM.scr.
std::string name_case_notes(const opened_drawing& drawing);

// The checks' findings for the drawing. A `procedure` that is not empty is
// the name the code is made with, as a project's outputs are made in the
// screen's folder, instead of the name the drawing was opened by.
std::vector<inspect::finding> check_drawing(const opened_drawing& drawing,
                                            const inspect::check_options& options,
                                            std::string_view procedure = {});

// Declares --dialect and --ignore, which fill `options`.
void declare_check_options(CLI::App& app, inspect::check_options& options);

// One line per finding, as compilers write them.
std::string findings_text(const std::vector<inspect::finding>& findings);

// Writes all of `text` to standard output; on failure says so on standard
// error, naming `command`, and returns false.
bool write_output(std::string_view text, std::string_view command);

}  // namespace panel
