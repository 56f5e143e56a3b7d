#include "layout/layout_grid.h"

#include <cstring>

int layout_grid::row_length(int row) const {
  // Cell 80 is never written, so the scan always finds an end mark.
  return static_cast<int>(std::strlen(cells[row - 1]));
}

layout_grid::drawn_part layout_grid::drawn(int row) const {
  // Blanks before the text are reached by the cursor move, not drawn; the
  // rest of the row, trailing blanks and all, is written as it stands.
  std::string_view text(row_text(row), row_length(row));
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {0, {}};
  // Cut by hand: substr() checks its position, and its exception would
  // bring the C++ runtime's into the generators.
  return {static_cast<int>(first) + 1, {text.data() + first, text.size() - first}};
}

bool layout_can_hold(unsigned char byte) {
  return byte != 0x00 && byte != 0x09 && byte != 0x0A && byte != 0x0D && byte != 0x1A;
}
