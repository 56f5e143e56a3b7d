#include "inspect/picture_formats.h"

#include <array>

#include "charset/cp437.h"
#include "layout/data_fields.h"

namespace inspect {

namespace {

// The byte a picture shows at a cell: cells past the end of a row's text
// are blanks.
unsigned char cell_byte(const layout_grid& grid, int row, int column) {
  return column <= grid.row_length(row) ? static_cast<unsigned char>(grid.row_text(row)[column - 1])
                                        : ' ';
}

// The last column of `row` that holds more than a blank, 0 for none.
int last_drawn_column(const layout_grid& grid, int row) {
  int column = grid.row_length(row);
  while (column > 0 && cell_byte(grid, row, column) == ' ') --column;
  return column;
}

// Which cells are in a data field, from the generators' own field finder.
using field_map = std::array<std::array<bool, screen_columns + 1>, screen_rows + 1>;

field_map fields_of(const layout_grid* fields) {
  field_map map{};
  if (fields == nullptr) return map;
  data_field_finder finder(*fields);
  for (data_field f; finder.next(f);) {
    for (int column = f.column; column < f.column + f.width; ++column) map[f.row][column] = true;
  }
  return map;
}

struct palette {
  const char* ground;
  const char* text;
  const char* field;
};

// The DOS screen's colors (light gray on black, fields on blue), or ink on paper.
palette colors_of(const picture_look& look) {
  if (look.light) return {"#ffffff", "#000000", "#b8d0f0"};
  return {"#000000", "#aaaaaa", "#0000aa"};
}

// Fonts that hold the box pieces, then whatever monospace font there is.
constexpr const char* font_family =
    "'DejaVu Sans Mono','Cascadia Mono',Consolas,'Liberation Mono','Courier New',monospace";

std::string glyph_text(unsigned char byte) { return xml_text(cp437::glyph_utf8(byte)); }

}  // namespace

std::string rows_text(const layout_grid& grid) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    int last = last_drawn_column(grid, row);
    for (int column = 1; column <= last; ++column)
      text += cp437::glyph_utf8(cell_byte(grid, row, column));
    text += '\n';
  }
  return text;
}

std::string xml_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (text.substr(i, 2) == "\xEF\xBF" && i + 2 < text.size() &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      out += text[i + 2] == '\xBE' ? "\\ufffe" : "\\uffff";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string svg_picture(const layout_grid& grid, const layout_grid* fields, std::string_view title,
                        const picture_look& look) {
  palette colors = colors_of(look);
  std::string width = std::to_string(screen_columns * picture_cell_width);
  std::string height = std::to_string(screen_rows * picture_cell_height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
  out += "<title>" + xml_text(title) + "</title>\n";
  out += "<style>text{font-family:" + std::string(font_family) +
         ";font-size:15px;white-space:pre}</style>\n";
  out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + colors.ground + "\"/>\n";
  if (fields != nullptr) {
    std::string rects;
    data_field_finder finder(*fields);
    for (data_field f; finder.next(f);) {
      rects += "<rect x=\"" + std::to_string((f.column - 1) * picture_cell_width) + "\" y=\"" +
               std::to_string((f.row - 1) * picture_cell_height) + "\" width=\"" +
               std::to_string(f.width * picture_cell_width) + "\" height=\"" +
               std::to_string(picture_cell_height) + "\"/>\n";
    }
    if (!rects.empty()) out += "<g fill=\"" + std::string(colors.field) + "\">\n" + rects + "</g>\n";
  }
  // Each character is put at its cell, so no font's widths can move a column.
  out += "<g fill=\"" + std::string(colors.text) + "\" xml:space=\"preserve\">\n";
  for (int row = 1; row <= screen_rows; ++row) {
    int last = last_drawn_column(grid, row);
    int first = 1;
    while (first <= last && cell_byte(grid, row, first) == ' ') ++first;
    if (first > last) continue;
    std::string places;
    std::string glyphs;
    for (int column = first; column <= last; ++column) {
      if (column > first) places += ' ';
      places += std::to_string((column - 1) * picture_cell_width);
      glyphs += glyph_text(cell_byte(grid, row, column));
    }
    // At 15 pixels a monospace font's box pieces reach about 14 pixels
    // above the baseline and 4 below it (DejaVu Sans Mono's do): with the
    // baseline 13 pixels down its cell they overlap the rows above and
    // below, and the lines join.
    out += "<text x=\"" + places + "\" y=\"" + std::to_string((row - 1) * picture_cell_height + 13) +
           "\">" + glyphs + "</text>\n";
  }
  return out + "</g>\n</svg>\n";
}

std::string html_picture(const layout_grid& grid, const layout_grid* fields, std::string_view title,
                         const picture_look& look) {
  palette colors = colors_of(look);
  field_map in_field = fields_of(fields);
  std::string out =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<title>" + xml_text(title) + "</title>\n<style>\n";
  out += "pre.screen{display:inline-block;margin:0;padding:0;background:" +
         std::string(colors.ground) + ";color:" + colors.text + ";font-family:" + font_family +
         ";font-size:15px;line-height:16px}\n";
  out += "pre.screen .field{background:" + std::string(colors.field) + "}\n";
  out += "</style>\n</head>\n<body>\n<pre class=\"screen\">";
  for (int row = 1; row <= screen_rows; ++row) {
    if (row > 1) out += '\n';
    for (int column = 1; column <= screen_columns; ++column) {
      bool field = in_field[row][column];
      if (field && !in_field[row][column - 1]) out += "<span class=\"field\">";
      out += glyph_text(cell_byte(grid, row, column));
      if (field && (column == screen_columns || !in_field[row][column + 1])) out += "</span>";
    }
  }
  return out + "</pre>\n</body>\n</html>\n";
}

}  // namespace inspect
