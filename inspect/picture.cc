#include "inspect/picture.h"

#include "charset/cp437.h"
#include "emit/screen_procedure.h"
#include "layout/data_fields.h"

namespace inspect {

namespace {

// How one cell is shown in color.
enum cell_style { plain = 0, field = 1, control = 2 };

const char* const style_codes[] = {"\x1b[0m", "\x1b[0;7m", "\x1b[0;31m", "\x1b[0;7;31m"};

bool is_field_cell(const layout_grid* fields, int row, int column) {
  if (fields == nullptr || column > fields->row_length(row)) return false;
  return fields->row_text(row)[column - 1] != ' ';
}

void draw_row(std::string& out, const layout_grid& grid, const layout_grid* fields, int row,
              bool color) {
  out += row < 10 ? " " : "";
  out += std::to_string(row);
  out += "│";
  int length = grid.row_length(row);
  int style = plain;
  for (int column = 1; column <= screen_columns; ++column) {
    unsigned char byte = column <= length ? grid.row_text(row)[column - 1] : ' ';
    int wanted = (is_field_cell(fields, row, column) ? field : plain) |
                 (cp437::is_control_byte(byte) ? control : plain);
    if (color && wanted != style) out += style_codes[wanted];
    style = wanted;
    out += cp437::glyph_utf8(byte);
  }
  if (color && style != plain) out += style_codes[plain];
  out += "│\n";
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
