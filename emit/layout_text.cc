#include "emit/layout_text.h"

#include <string_view>

namespace {

std::string_view without_trailing_blanks(const layout_grid& grid, int row) {
  std::string_view text(grid.row_text(row), grid.row_length(row));
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

bool write_layout_text(dos_text_output& out, const layout_grid& grid) {
  int rows = screen_rows;
  while (rows > 0 && without_trailing_blanks(grid, rows).empty()) --rows;
  for (int row = 1; row <= rows; ++row) {
    out.put(without_trailing_blanks(grid, row));
    out.put("\n");
  }
  return out.ok();
}
