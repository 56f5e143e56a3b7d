// Fills a layout grid from a DOS text file of up to 25 lines of 80 columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/byte_source.h"
#include "layout/dos_text_input.h"
#include "layout/layout_grid.h"

// Why loading stopped.
enum class load_end {
  rows_complete,  // the 25th row was complete; the byte at the offset is not stored
  ctrl_z,         // a Ctrl-Z stood at the offset
  end_of_input,   // the source ended; the offset is the number of bytes it gave
  // More than carriage_return_limit carriage returns stood in a row; the
  // offset is that of the first one past the limit, where reading stopped.
  carriage_returns,
};

// Told by load_layout where every byte of the source went. Offsets count
// the bytes the source delivered before the byte, carriage returns and all;
// rows and columns count from 1. A loader given no observer does no such
// bookkeeping at all.
class load_observer {
 public:
  virtual ~load_observer() = default;
  // The `count` bytes from `offset` on filled row `row` from `column` on.
  virtual void stored(int row, int column, std::uint64_t offset, std::size_t count) = 0;
  // The tab at `offset` filled columns `column` to `last_column` of `row`
  // with blanks.
  virtual void tabbed(int row, int column, int last_column, std::uint64_t offset) = 0;
  // The line feed at `offset` ended row `row`.
  virtual void line_ended(int row, std::uint64_t offset) = 0;
  // Row `row` held 80 cells, so the byte at `offset` went on past its end:
  // onto the next row, or, after row 25, nowhere.
  virtual void wrapped(int row, std::uint64_t offset) = 0;
  // Loading stopped; called once, last.
  virtual void stopped(load_end why, std::uint64_t offset) = 0;
};

// Loads `grid`, which must be fresh (all zeros), from `source` until 25 rows
// are complete or the input ends. Lines longer than 80 columns wrap onto the
// next row; tabs advance to the next multiple of 8; nothing after the 25th
// row is read, nor anything after a run of carriage returns longer than
// carriage_return_limit. Read errors count as the end of the input.
void load_layout(layout_grid& grid, byte_source& source);

// Loads as above and tells `observer` where every byte went.
void load_layout(layout_grid& grid, byte_source& source, load_observer& observer);
