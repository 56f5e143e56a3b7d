#include "inspect/picture.h"

#include <cstring>
#include <string_view>

#include "charset/cp437.h"
#include "emit/screen_procedure.h"
#include "emit/string_byte_sink.h"
#include "layout/data_fields.h"

namespace inspect {

namespace {

// How one cell is shown in color.
enum cell_style { plain = 0, field = 1, control = 2 };

const char* const style_codes[] = {"\x1b[0m", "\x1b[0;7m", "\x1b[0;31m", "\x1b[0;7;31m"};

// The longest escape of style_codes.
constexpr std::size_t longest_style = 10;

// Appends row `row` to `out`: each line is made in a buffer of its own and
// appended once, and the field row's length is measured once, not for
// every cell.
void draw_row(std::string& out, const layout_grid& grid, const layout_grid* fields, int row,
              bool color) {
  // Every cell may change the style and take the longest glyph (3 bytes).
  char line[screen_columns * (3 + longest_style) + 32];
  std::size_t at = 0;
  auto put = [&](std::string_view text) {
    std::memcpy(line + at, text.data(), text.size());
    at += text.size();
  };
  line[at++] = row < 10 ? ' ' : static_cast<char>('0' + row / 10);
  line[at++] = static_cast<char>('0' + row % 10);
  put("│");
  const char* text = grid.row_text(row);
  int length = grid.row_length(row);
  const char* marks = fields != nullptr ? fields->row_text(row) : nullptr;
  int marked = fields != nullptr ? fields->row_length(row) : 0;
  int style = plain;
  for (int column = 1; column <= screen_columns; ++column) {
    unsigned char byte = column <= length ? text[column - 1] : ' ';
    bool in_field = column <= marked && marks[column - 1] != ' ';
    int wanted = (in_field ? field : plain) | (cp437::is_control_byte(byte) ? control : plain);
    if (color && wanted != style) put(style_codes[wanted]);
    style = wanted;
    put(cp437::glyph_utf8(byte));
  }
  if (color && style != plain) put(style_codes[plain]);
  put("│\n");
  out.append(line, at);
}

}  // namespace

std::string picture_ruler() {
  std::string ruler = "   ";
  for (int column = 1; column <= screen_columns; ++column) {
    if (column % 10 == 0) {
      ruler += static_cast<char>('0' + column / 10 % 10);
    } else {
      ruler += column % 5 == 0 ? '+' : '.';
    }
  }
  return ruler + "\n";
}

std::string draw_picture(const layout_grid& grid, const layout_grid* fields, bool color) {
  std::string out = picture_ruler();
  out.reserve(out.size() * 2 + screen_rows * (screen_columns * 3 + 16));
  for (int row = 1; row <= screen_rows; ++row) draw_row(out, grid, fields, row, color);
  return out + picture_ruler();
}

std::string field_list(const layout_grid& fields) {
  string_byte_sink sink;
  dos_text_output out(sink, line_ends::lf);
  data_field_finder finder(fields);
  for (data_field f; finder.next(f);) {
    write_field_words(out, f);
    out.put("\n");
  }
  out.flush();  // into a string: cannot fail
  return sink.text;
}

std::string field_list(std::span<const form_field> fields) {
  string_byte_sink sink;
  dos_text_output out(sink, line_ends::lf);
  for (const form_field& f : fields) {
    write_field_words(out, f.place);
    out.put(": ");
    out.put(f.name);
    out.put(", mask ");
    out.put(cp437::to_utf8(f.mask));
    out.put("\n");
  }
  out.flush();  // into a string: cannot fail
  return sink.text;
}

}  // namespace inspect
