// The screen in the forms other tools take: plain rows of text for a diff,
// and an SVG picture or an HTML page for a document, each cell drawn as a
// DOS screen shows its code page 437 byte.
#pragma once

#include <string>
#include <string_view>

#include "layout/layout_grid.h"

namespace inspect {

// One line per row of `grid`, all 25, each the glyphs of the row's text in
// UTF-8 with its trailing blanks dropped: what a line-by-line diff compares.
std::string rows_text(const layout_grid& grid);

// `text`, which is UTF-8, as XML may hold it in character data or in a
// quoted attribute: &, <, > and " escaped, and U+FFFE and U+FFFF, which are
// no XML characters, written as \ufffe and \uffff.
std::string xml_text(std::string_view text);

// How an SVG picture or an HTML page looks.
struct picture_look {
  // Dark text on a light ground instead of the DOS screen's light text on
  // a dark one.
  bool light = false;
};

// The size of a cell in an SVG picture, in pixels: a VGA text screen's.
inline constexpr int picture_cell_width = 9;
inline constexpr int picture_cell_height = 16;

// A standalone SVG picture of `grid`, 80 by 25 cells, each row's glyphs as
// one text element whose characters stand one at each cell. The cells where
// `fields` (an isolated entry grid, or null for none) holds a field are
// highlighted. `title` (UTF-8) names the picture.
std::string svg_picture(const layout_grid& grid, const layout_grid* fields, std::string_view title,
                        const picture_look& look);

// A self-contained HTML page (well-formed XHTML too) whose one <pre> holds
// the same picture: 25 lines of 80 cells, fields in <span class="field">.
std::string html_picture(const layout_grid& grid, const layout_grid* fields, std::string_view title,
                         const picture_look& look);

}  // namespace inspect
