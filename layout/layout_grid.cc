#include "layout/layout_grid.h"

#include <cstring>

int layout_grid::row_length(int row) const {
  // Cell 80 is never written, so the scan always finds an end mark.
  return static_cast<int>(std::strlen(cells[row - 1]));
}
