// The one way the panel commands tell of a problem on standard error, as
// compilers do: WHERE: error: TEXT, WHERE being a file, a place in one
// (FILE:LINE:COLUMN) or the command itself; usage errors name the command
// and its help. What names a file or quotes a character is shown as
// cp437::shown_text shows it, so no name can act on the terminal.
#pragma once

#include <string>
#include <string_view>

#include "inspect/layout_file.h"

namespace panel {

// FILE:LINE:COLUMN.
std::string place_in(std::string_view file, inspect::file_position at);

// Writes WHERE: error: TEXT; returns exit_failed.
int report_error(std::string_view where, std::string_view text);

// A file named on the command line that cannot be opened: FILE: error:
// cannot open the KIND file: REASON, the system's reason for `error_number`.
// Returns exit_usage, as every command does then: nothing was done.
int report_cannot_open(std::string_view file, std::string_view kind, int error_number);

// A usage error: COMMAND: TEXT; see 'COMMAND --help'. Returns exit_usage.
int report_usage_error(std::string_view command, std::string_view text);

}  // namespace panel
