// Loads a layout grid from bytes held in memory, as tests draw them, and
// finds the data fields of such a drawing.
#pragma once

#include <string_view>
#include <vector>

#include "layout/byte_source.h"
#include "layout/data_fields.h"
#include "layout/layout_grid.h"
#include "layout/load_layout.h"

namespace testing_support {

inline layout_grid grid_from(std::string_view bytes) {
  layout_grid grid;
  memory_byte_source source(bytes);
  load_layout(grid, source);
  return grid;
}

// The data fields that `entry_bytes` marks on `screen_bytes`, in reading order.
inline std::vector<data_field> fields_from(std::string_view screen_bytes, std::string_view entry_bytes) {
  layout_grid screen = grid_from(screen_bytes);
  layout_grid entry = grid_from(entry_bytes);
  isolate_fields(entry, screen);
  std::vector<data_field> fields;
  data_field_finder finder(entry);
  for (data_field field; finder.next(field);) fields.push_back(field);
  return fields;
}

}  // namespace testing_support
