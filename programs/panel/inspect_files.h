// What the commands that read a drawing share: the name stem, the loading of
// NAME.scr and NAME.ent for inspection, the check options and the output.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/checks.h"
#include "inspect/layout_file.h"
#include "programs/panel/screen_files.h"

namespace panel {

// Both files of a drawing, loaded for inspection.
struct layout_pair {
  screen_files names;
  inspect::layout_file screen;
  std::unique_ptr<inspect::layout_file> entry;  // null without an entry file
};

// Loads the layout file at `path` into `file`; false, with `error` set to a
// one-line message naming the file and the system's reason, when it cannot
// be opened (a directory included).
bool load_layout_at(const std::string& path, inspect::layout_file& file, std::string& error);

// Loads NAME.scr and, when it can be opened, NAME.ent (NAME with a trailing
// .scr dropped, as screen_files_for does); an entry file that cannot be opened counts as none, as for the
// generators. Returns null, with `error` set to a one-line message naming
// the file, when the screen file cannot be opened.
std::unique_ptr<layout_pair> read_layout(std::string_view name, std::string& error);

// The checks' findings for the drawing.
std::vector<inspect::finding> check_layout(const layout_pair& layout,
                                           const inspect::check_options& options);

// Declares --dialect and --ignore, which fill `options`.
void declare_check_options(CLI::App& app, inspect::check_options& options);

// One line per finding, as compilers write them.
std::string findings_text(const std::vector<inspect::finding>& findings);

// Writes all of `text` to standard output; on failure says so on standard
// error, naming `command`, and returns false.
bool write_output(std::string_view text, std::string_view command);

}  // namespace panel
