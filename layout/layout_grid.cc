#include "layout/layout_grid.h"

#include <cstring>

int layout_grid::row_length(int row) const {
  // Cell 80 is never written, so the scan always finds an end mark.
  return static_cast<int>(std::strlen(cells[row - 1]));
}

int layout_grid::first_drawn_column(int row) const {
  // Blanks before the text are reached by the cursor move, not drawn; the
  // rest of the row, trailing blanks and all, is written as it stands.
  std::size_t first = std::string_view(row_text(row), row_length(row)).find_first_not_of(' ');
  return first == std::string_view::npos ? 0 : static_cast<int>(first) + 1;
}

std::string_view layout_grid::drawn_text(int row) const {
  int column = first_drawn_column(row);
  if (column == 0) return {};
  return std::string_view(row_text(row) + column - 1, row_length(row) - column + 1);
}

bool layout_can_hold(unsigned char byte) {
  return byte != 0x00 && byte != 0x09 && byte != 0x0A && byte != 0x0D && byte != 0x1A;
}
