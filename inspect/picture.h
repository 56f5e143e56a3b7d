// The picture of a layout grid as a DOS screen shows it, in UTF-8 for
// today's terminals, and the list of the data fields.
#pragma once

#include <span>
#include <string>

#include "emit/form_fields.h"
#include "layout/layout_grid.h"

namespace inspect {

// The column ruler above and below a picture: the column's tens digit at
// every tenth column, '+' at every fifth, '.' elsewhere, after three blanks.
std::string picture_ruler();

// The ruler, then one line per row: the row number right-aligned in two
// characters, '│', exactly 80 cells and '│'; then the ruler again. A cell
// shows its byte as code page 437's glyph; cells past the end of a row's
// text show as blanks. With `color`, the cells where `fields` (an isolated
// entry grid, or null) holds a field are shown in reverse video and
// control bytes in red.
std::string draw_picture(const layout_grid& grid, const layout_grid* fields, bool color);

// One line per data field of the isolated entry grid, in the generators'
// order and words: "12-column data field at (9,1)".
std::string field_list(const layout_grid& fields);

// The same list with each field's name and mask, its bytes shown as their
// glyphs: "6-column data field at (21,4): customer_no, mask 999999".
std::string field_list(std::span<const form_field> fields);

}  // namespace inspect
