// Loads a layout grid from bytes held in memory, as tests draw them.
#pragma once

#include <string_view>

#include "layout/byte_source.h"
#include "layout/layout_grid.h"
#include "layout/load_layout.h"

namespace testing_support {

inline layout_grid grid_from(std::string_view bytes) {
  layout_grid grid;
  memory_byte_source source(bytes);
  load_layout(grid, source);
  return grid;
}

}  // namespace testing_support
