#include "layout/load_layout.h"

#include <cstring>
#include <string_view>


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

// What the generators load with: every report compiles away.
struct no_observer {
  void stored(int, int, std::uint64_t, std::size_t) {}
  void tabbed(int, int, int, std::uint64_t) {}
  void line_ended(int, std::uint64_t) {}
  void wrapped(int, std::uint64_t) {}
  void stopped(load_end, std::uint64_t) {}
};

// The loading rules, once, for both kinds of observer. Offsets are asked of
// the input only inside the reports, so without an observer they are never
// computed.
template <typename observer_type>
void load_observed(layout_grid& grid, byte_source& source, observer_type& observer) {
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
        if (byte == line_feed) {
          observer.line_ended(row, input.offset_of(piece));
        } else {
          observer.wrapped(row, input.offset_of(piece));
        }
        if (row == screen_rows) {
          observer.stopped(load_end::rows_complete, input.offset_of(piece));
          return;
        }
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
        observer.tabbed(row, filled + 1, stop, input.offset_of(piece));
        filled = stop;
        piece.remove_prefix(1);
        continue;
      }
      std::size_t length = plain_run(piece, screen_columns - filled);
      std::memcpy(cells + filled, piece.data(), length);
      observer.stored(row, filled + 1, input.offset_of(piece), length);
      filled += static_cast<int>(length);
      piece.remove_prefix(length);
    }
  }
  load_end why = input.ended_by_ctrl_z()             ? load_end::ctrl_z
                 : input.ended_by_carriage_returns() ? load_end::carriage_returns
                                                     : load_end::end_of_input;
  observer.stopped(why, input.end_offset());
}

}  // namespace

void load_layout(layout_grid& grid, byte_source& source) {
  no_observer nobody;
  load_observed(grid, source, nobody);
}

void load_layout(layout_grid& grid, byte_source& source, load_observer& observer) {
  load_observed(grid, source, observer);
}
