// What the fuzzers hold generated code to: a failed check prints what broke
// and aborts, which libFuzzer reports as a crash with the input that did it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "emit/output_dialect.h"
#include "emit/screen_procedure.h"
#include "inspect/layout_file.h"
#include "layout/layout_grid.h"

namespace fuzz {

// Prints `what` and `detail`, then aborts.
[[noreturn]] void fail(const char* what, std::string_view detail);

// Aborts with `what` unless `holds`.
inline void require(bool holds, const char* what, std::string_view detail) {
  if (!holds) fail(what, detail);
}

// The same, with a detail worked out only when the check fails: most
// details cost more than the check itself.
template <typename describing>
void require_that(bool holds, const char* what, describing describe) {
  if (!holds) fail(what, describe());
}

// Whether `where` names a byte of `bytes`.
bool inside(std::string_view bytes, const inspect::file_position& where);

// What a procedure says: its drawing pairs, their texts as the compiler reads
// them, and its field list.
struct parsed_output {
  std::vector<std::vector<int>> pairs;   // column, row
  std::vector<std::string> texts;        // the text of each pair
  std::vector<std::vector<int>> fields;  // width, column, row
  bool operator==(const parsed_output&) const = default;
};

// Parses a procedure of `dialect` named `name`, as written with CR LF line
// ends, and aborts when it breaks what every procedure keeps to: its head and
// tail, pairs in row order within the screen, texts that read back through
// the dialect's literal, fields in reading order within the screen.
parsed_output check_procedure(std::string_view output, const output_dialect& dialect,
                              std::string_view name);

// Checks a whole file of `panel generate` for the grids, written with
// `options`: its head, its field data, its procedure (which must say what
// `classic` says, with its field list only when the options ask for
// comments), and its tail; with --lf, the same bytes but for the line ends;
// with --ascii, plain ASCII.
void check_panel_file(const layout_grid& screen, const layout_grid* entry,
                      const output_dialect& dialect, const source_options& options,
                      const parsed_output& classic);

// Reads a Pascal string constant as a compiler does into `text`: quoted runs
// with '' for one apostrophe, and #N character constants. False if malformed.
bool read_pascal_literal(std::string_view literal, std::string& text);

// Reads a C string literal as a compiler in standard mode does: no trigraph
// may stand in it, and the escapes are \", \\, \? and three octal digits.
bool read_c_literal(std::string_view literal, std::string& text);

}  // namespace fuzz
