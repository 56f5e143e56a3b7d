// Writes a layout grid back as the DOS text file that the loader reads, in
// code page 437 or as the UTF-8 of the characters a DOS screen shows.
#pragma once

#include <string>

#include "emit/dos_text_output.h"
#include "emit/string_byte_sink.h"
#include "layout/layout_grid.h"

// How a drawing's file is saved.
struct layout_text_form {
  bool utf8 = false;             // the characters' UTF-8 instead of code page 437 bytes
  bool byte_order_mark = false;  // with utf8: the file starts with one
  line_ends ends = line_ends::crlf;
};

// Writes the text of every row of `grid` up to its end mark with its trailing
// blanks dropped, each followed by a line end, and nothing after the last
// row that holds more than blanks. No tab is written, so a grid whose rows
// hold only bytes that layout_can_hold() accepts, and no trailing blanks,
// loads back as exactly the same rows, read as code page 437 or, for
// `utf8`, as UTF-8: there each byte is written as its glyph's UTF-8, but for
// the ones whose glyph would read back as another byte or a byte the text
// acts on (the zero byte, a blank on a DOS screen), which stand as they are.
// The line ends are those of `out`; a form's `ends` are for the caller that
// makes it. Returns out.ok().
bool write_layout_text(dos_text_output& out, const layout_grid& grid, const layout_text_form& form = {});

// The bytes of the file write_layout_text writes for `grid` in `form`.
std::string layout_text_bytes(const layout_grid& grid, const layout_text_form& form = {});
