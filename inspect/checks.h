// The checks of a drawing: what will go wrong when panelpas and panelc turn
// it into code, each finding at its place in the screen or entry file.
//
// inspect/ owns what is told about a drawing: the check table
// (check_table.h) and the checks, where each cell's byte stood in its file,
// the loading of a drawing saved in code page 437 or UTF-8
// (drawing_input.h), and the picture of panel show. It uses emit/, layout/
// and charset/, never the system: the commands hand it loaded files and
// names already split into folder and base name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/check_table.h"
#include "inspect/layout_file.h"

namespace inspect {

enum class layout_part { screen, entry };

struct finding {
  layout_part part;      // which of the two files it is about
  std::string file;      // that file's name
  std::optional<file_position> where;  // none: about the whole file or the name
  severity level;
  check_id check;        // which check found it
  std::string text;      // one line: what will happen and what to do

  bool operator==(const finding&) const = default;
};

struct check_options {
  dialect_choice dialect = dialect_choice::both;
  std::vector<check_id> ignore;  // the checks to drop
};

// The name the files were given, as the checks see it. The caller splits it,
// as the system it runs on splits paths.
struct screen_name {
  std::string_view stem;    // DIR/BASE as given: the files are stem.scr and stem.ent
  std::string_view folder;  // DIR as cd takes it, empty for a name without one
  std::string_view base;    // BASE, the name without its folder
};

// Runs every check that `options` leaves on over the loaded screen file
// and, when there is one, the loaded entry file, for the files named `name`.
// Findings come sorted: the screen's first, each file's in file order, a
// finding without a position before those with one.
std::vector<finding> run_checks(const layout_file& screen, const layout_file* entry,
                                const screen_name& name, const check_options& options);

// Loads the two files from their bytes (`entry` null when there is no entry
// file), naming them after `name`, and runs the checks.
std::vector<finding> check_bytes(const screen_name& name, std::string_view screen,
                                 const std::string_view* entry, const check_options& options);

// The finding as compilers write one:
// FILE:LINE:COLUMN: warning: TEXT [CHECK], or FILE: note: TEXT [CHECK],
// the file's name and the text shown as cp437::shown_text shows them.
std::string format_finding(const finding& f);

// Whether any finding is a warning.
bool has_warning(const std::vector<finding>& findings);

}  // namespace inspect
