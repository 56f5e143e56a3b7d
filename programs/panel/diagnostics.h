// The one way the panel commands tell of a problem on standard error, as
// compilers do: WHERE: error: TEXT, WHERE being a file, a place in one
// (FILE:LINE:COLUMN) or the command itself; usage errors name the command
// and its help. What names a file or quotes a character is shown as
// cp437::shown_text shows it, so no name can act on the terminal.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "inspect/layout_file.h"
#include "system/output_file.h"

namespace panel {

// FILE:LINE:COLUMN.
std::string place_in(std::string_view file, inspect::file_position at);

// Writes WHERE: error: TEXT; returns exit_failed.
int report_error(std::string_view where, std::string_view text);

// Writes WHERE: warning: TEXT, for a problem the command goes on after.
void report_warning(std::string_view where, std::string_view text);

// Writes WHERE: note: TEXT, which tells more of a problem already told.
void report_note(std::string_view where, std::string_view text);

// A usage error: COMMAND: TEXT; see 'COMMAND --help'. Returns exit_usage.
int report_usage_error(std::string_view command, std::string_view text);

// Puts `file` in place at `path`; says why and returns false when it fails,
// and says so when the file was written in place or lost its set-user-ID or
// set-group-ID bit.
bool commit_output(output_file& file, const std::string& path);

// While it lives, what the commands write to standard error is kept in
// text() instead; the stream is given back however the scope ends.
class captured_errors {
 public:
  captured_errors();
  ~captured_errors();
  captured_errors(const captured_errors&) = delete;
  captured_errors& operator=(const captured_errors&) = delete;
  std::string text() const;

 private:
  std::ostringstream kept_;
  std::streambuf* before_;
};

// Writes each line of `text` to standard error once, in the order of its
// first appearance: what several runs over one drawing said alike is said
// once.
void report_distinct_lines(std::string_view text);

}  // namespace panel
