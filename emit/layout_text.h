// Writes a layout grid back as the DOS text file that the loader reads.
#pragma once

#include "emit/dos_text_output.h"
#include "layout/layout_grid.h"

// Writes the text of every row of `grid` up to its end mark with its trailing
// blanks dropped, each followed by CR LF, and nothing after the last row that
// holds more than blanks. No tab is written, so a grid whose rows hold only
// bytes that layout_can_hold() accepts, and no trailing blanks, loads back as
// exactly the same rows. Returns out.ok().
bool write_layout_text(dos_text_output& out, const layout_grid& grid);
