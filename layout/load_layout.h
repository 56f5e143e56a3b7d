// Fills a layout grid from a DOS text file of up to 25 lines of 80 columns.
#pragma once

#include "layout/byte_source.h"
#include "layout/layout_grid.h"

// Loads `grid`, which must be fresh (all zeros), from `source` until 25 rows
// are complete or the input ends. Lines longer than 80 columns wrap onto the
// next row; tabs advance to the next multiple of 8; nothing after the 25th
// row is read. Read errors count as the end of the input.
void load_layout(layout_grid& grid, byte_source& source);
