#include "layout/load_layout.h"

#include "layout/dos_text_input.h"

namespace {
constexpr int line_feed = 0x0A;
constexpr int tab = 0x09;
// Tab stops of a DOS text screen lie after every eighth column.
constexpr int tab_width = 8;
}  // namespace

void load_layout(layout_grid& grid, byte_source& source) {
  dos_text_input input(source);
  int row = 1;
  int filled = 0;
  for (int byte = input.next(); byte != dos_text_input::end_of_input; byte = input.next()) {
    // A full row is ended only by the byte after it, so an 80-column line
    // followed by its line feed fills exactly one row.
    if (byte == line_feed || filled == screen_columns) {
      if (row == screen_rows) return;
      ++row;
      filled = 0;
      if (byte == line_feed) continue;
    }
    char* cells = grid.row_text(row);
    if (byte == tab) {
      int stop = (filled / tab_width + 1) * tab_width;
      while (filled < stop) cells[filled++] = ' ';
    } else {
      cells[filled++] = static_cast<char>(byte);
    }
  }
}
