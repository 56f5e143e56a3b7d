#include "layout/load_layout.h"

#include <cstring>
#include <string_view>

#include "layout/dos_text_input.h"

namespace {
constexpr char line_feed = 0x0A;
constexpr char tab = 0x09;
// Tab stops of a DOS text screen lie after every eighth column.
constexpr int tab_width = 8;
}  // namespace

namespace {

// How many bytes from the start of `piece`, at most `room`, hold neither a
// line feed nor a tab and so go into the row as they stand. Two memchr
// scans beat a loop that tests every byte twice.
std::size_t plain_run(std::string_view piece, std::size_t room) {
  std::size_t limit = piece.size() < room ? piece.size() : room;
  const char* start = piece.data();
  if (const void* found = std::memchr(start, line_feed, limit)) {
    limit = static_cast<std::size_t>(static_cast<const char*>(found) - start);
  }
  if (const void* found = std::memchr(start, tab, limit)) {
    limit = static_cast<std::size_t>(static_cast<const char*>(found) - start);
  }
  return limit;
}

}  // namespace

void load_layout(layout_grid& grid, byte_source& source) {
  dos_text_input input(source);
  int row = 1;
  int filled = 0;
  char* cells = grid.row_text(row);
  for (std::string_view piece = input.next_piece(); !piece.empty(); piece = input.next_piece()) {
    while (!piece.empty()) {
      char byte = piece.front();
      // A full row is ended only by the byte after it, so an 80-column line
      // followed by its line feed fills exactly one row.
      if (byte == line_feed || filled == screen_columns) {
        if (row == screen_rows) return;
        cells = grid.row_text(++row);
        filled = 0;
        if (byte == line_feed) {
          piece.remove_prefix(1);
          continue;
        }
      }
      if (byte == tab) {
        int stop = (filled / tab_width + 1) * tab_width;
        std::memset(cells + filled, ' ', stop - filled);
        filled = stop;
        piece.remove_prefix(1);
        continue;
      }
      std::size_t length = plain_run(piece, screen_columns - filled);
      std::memcpy(cells + filled, piece.data(), length);
      filled += static_cast<int>(length);
      piece.remove_prefix(length);
    }
  }
}
