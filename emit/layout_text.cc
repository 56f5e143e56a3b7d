#include "emit/layout_text.h"

#include <string_view>

#include "charset/cp437.h"

namespace {

std::string_view without_trailing_blanks(const layout_grid& grid, int row) {
  std::string_view text(grid.row_text(row), grid.row_length(row));
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Whether `byte` is written as its glyph's UTF-8: the glyph reads back as
// the byte, and the text holds the byte as a character.
bool written_as_glyph(unsigned char byte) {
  return layout_can_hold(byte) && cp437::byte_for(cp437::glyph(byte)) == byte;
}

// `text` in code page 437 as UTF-8, by written_as_glyph().
void put_utf8(dos_text_output& out, std::string_view text) {
  std::string converted;
  converted.reserve(text.size() * 3);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (written_as_glyph(byte)) converted += cp437::glyph_utf8(byte);
    else converted += c;
  }
  out.put(converted);
}

}  // namespace

bool write_layout_text(dos_text_output& out, const layout_grid& grid, const layout_text_form& form) {
  int rows = screen_rows;
  while (rows > 0 && without_trailing_blanks(grid, rows).empty()) --rows;
  if (form.utf8 && form.byte_order_mark) out.put("\xEF\xBB\xBF");
  for (int row = 1; row <= rows; ++row) {
    if (form.utf8) put_utf8(out, without_trailing_blanks(grid, row));
    else out.put(without_trailing_blanks(grid, row));
    out.put("\n");
  }
  return out.ok();
}

std::string layout_text_bytes(const layout_grid& grid, const layout_text_form& form) {
  string_byte_sink sink;
  dos_text_output out(sink, form.ends);
  write_layout_text(out, grid, form);
  out.flush();  // into a string: cannot fail
  return sink.text;
}
