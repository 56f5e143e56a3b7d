/*
 * Brings a drawn layout and a terminal's output to one form, rows without trailing spaces, so that
 * tests can compare them; drawn_rows go through as_utf8 before they are set against UTF-8 text
 * split by first_rows.
 */
#include "testing/painted_screen.h"

#include <sstream>

#include "testing/cp437.h"
#include "testing/grid_from.h"
#include "testing/tmux.h"

namespace testing_support {

namespace fs = std::filesystem;

std::string without_trailing_blanks(std::string text) {
  // With no other character found, npos + 1 wraps to 0 and the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

screen_rows_text drawn_rows(std::string_view screen) {
  layout_grid grid = grid_from(screen);
  screen_rows_text rows;
  for (int row = 1; row <= rows_compared; ++row) rows.push_back(without_trailing_blanks(grid.row_text(row)));
  return rows;
}

screen_rows_text first_rows(const std::string& text) {
  screen_rows_text rows;
  std::istringstream lines(text);
  std::string line;
  while (rows.size() < rows_compared && std::getline(lines, line)) rows.push_back(without_trailing_blanks(line));
  // Short text is filled up with empty rows, to match the count from drawn_rows.
  rows.resize(rows_compared);
  return rows;
}

screen_rows_text as_utf8(screen_rows_text rows) {
  for (std::string& row : rows) row = cp437_to_utf8(row);
  return rows;
}

std::optional<std::string> paint_in_terminal(const std::string& tmux, const std::string& panel,
                                             const fs::path& folder, const std::string& command) {
  tmux_pane pane(tmux);
  // The semicolon lets the end marker follow even when the command fails.
  std::string shell = "'" + panel + "' run --rows=26 " + command + "; " + end_marker_command(26);
  if (!pane.start(folder, 80, 26, shell)) return std::nullopt;
  if (!pane.wait_for_end_marker(26)) return std::nullopt;
  return pane.capture();
}

}  // namespace testing_support
