#include "layout/layout_grid.h"

#include <cstring>

int layout_grid::row_length(int row) const {
  // Cell 80 is never written, so the scan always finds an end mark.
  return static_cast<int>(std::strlen(cells[row - 1]));
}

bool layout_can_hold(unsigned char byte) {
  return byte != 0x00 && byte != 0x09 && byte != 0x0A && byte != 0x0D && byte != 0x1A;
}
