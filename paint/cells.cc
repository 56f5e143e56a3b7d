#include "paint/cells.h"

#include <cstring>
#include <optional>

namespace paint::cells {

namespace {

std::optional<arms> arms_in(const layout_grid& grid, cell_position at) {
  return arms_of(static_cast<unsigned char>(document::cell(grid, at)));
}

// The arms of the piece in a cell that meet an arm pointing back from the
// neighbouring cell; none when the cell holds anything but a line piece.
arms meeting_arms(const layout_grid& grid, cell_position at) {
  std::optional<arms> shown = arms_in(grid, at);
  arms kept;
  if (!shown) return kept;
  for (direction way : directions) {
    cell_position neighbour = next_to(at, way);
    if ((*shown)[way] == line_style::none || !inside(neighbour)) continue;
    std::optional<arms> back = arms_in(grid, neighbour);
    if (back && (*back)[opposite(way)] != line_style::none) kept[way] = (*shown)[way];
  }
  return kept;
}

// A straight line shows both arms even where only one meets another piece.
bool straight(const arms& a) {
  return (a[direction::up] == line_style::none && a[direction::down] == line_style::none) !=
         (a[direction::left] == line_style::none && a[direction::right] == line_style::none);
}

// The cells of the row as a string of all 80, blanks at the end included.
std::string full_row(const layout_grid& grid, int row) {
  std::string text = row_string(grid, row);
  text.resize(screen_columns, blank);
  return text;
}

}  // namespace

bool inside(cell_position at) {
  return at.column >= 1 && at.column <= screen_columns && at.row >= 1 && at.row <= screen_rows;
}

cell_position next_to(cell_position at, direction way) {
  switch (way) {
    case direction::up: return {at.column, at.row - 1};
    case direction::right: return {at.column + 1, at.row};
    case direction::down: return {at.column, at.row + 1};
    case direction::left: return {at.column - 1, at.row};
  }
  return at;
}

std::string row_string(const layout_grid& grid, int row) {
  return std::string(grid.row_text(row), grid.row_length(row));
}

// Every cell after the end mark is zero, so rows compare as whole arrays.
void store_row(layout_grid& grid, int row, std::string text) {
  if (text.size() > screen_columns) text.resize(screen_columns);
  std::size_t last = text.find_last_not_of(blank);
  text.resize(last == std::string::npos ? 0 : last + 1);
  char* row_cells = grid.row_text(row);
  std::memset(row_cells, 0, screen_columns + 1);
  std::memcpy(row_cells, text.data(), text.size());
}

void set_cell(layout_grid& grid, cell_position at, char byte) {
  std::string text = row_string(grid, at.row);
  if (static_cast<int>(text.size()) < at.column) text.resize(at.column, blank);
  text[at.column - 1] = byte;
  store_row(grid, at.row, std::move(text));
}

bool same_grid(const layout_grid& a, const layout_grid& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

void add_arm(layout_grid& grid, cell_position at, direction way, line_style style) {
  arms wanted = meeting_arms(grid, at);
  wanted[way] = style;
  if (std::optional<unsigned char> piece = piece_for(wanted, style))
    set_cell(grid, at, static_cast<char>(*piece));
}

std::optional<char> without_arm(const layout_grid& grid, cell_position at, direction way,
                                bool trim_ends) {
  std::optional<arms> shown = arms_in(grid, at);
  if (!shown || (*shown)[way] == line_style::none) return std::nullopt;
  arms kept = *shown;
  if (trim_ends && straight(kept)) kept = meeting_arms(grid, at);
  kept[way] = line_style::none;
  // What is left is a part of a piece of the code page, so its own styles
  // always have a piece; the fallback style is never taken.
  std::optional<unsigned char> piece = piece_for(kept, line_style::single);
  return piece ? static_cast<char>(*piece) : blank;
}

void remove_arm(layout_grid& grid, cell_position at, direction way, bool trim_ends) {
  if (std::optional<char> byte = without_arm(grid, at, way, trim_ends)) set_cell(grid, at, *byte);
}

void blank_cell(layout_grid& grid, cell_position at) {
  std::optional<arms> was = arms_in(grid, at);
  set_cell(grid, at, blank);
  if (!was) return;
  for (direction way : directions) {
    cell_position neighbour = next_to(at, way);
    if ((*was)[way] != line_style::none && inside(neighbour))
      remove_arm(grid, neighbour, opposite(way), false);
  }
}

int shift_end(const layout_grid& grid, int row, int column) {
  int length = grid.row_length(row);
  if (length <= column || !arms_in(grid, {length, row})) return screen_columns + 1;
  return length;
}

bool room_before(const layout_grid& grid, int row, int end) {
  return document::cell(grid, {end - 1, row}) == blank;
}

void insert_at(layout_grid& grid, int row, int column, int end, char byte) {
  std::string text = full_row(grid, row);
  text.erase(end - 2, 1);
  text.insert(text.begin() + (column - 1), byte);
  store_row(grid, row, std::move(text));
}

void delete_at(layout_grid& grid, int row, int column, int end) {
  std::string text = full_row(grid, row);
  text.erase(column - 1, 1);
  text.insert(text.begin() + (end - 2), blank);
  store_row(grid, row, std::move(text));
}

}  // namespace paint::cells
