#include "emit/screen_procedure.h"

#include "layout/data_fields.h"

bool write_screen_procedure(dos_text_output& out, const layout_grid& screen,
                            const layout_grid* entry, std::string_view name_stem,
                            const output_dialect& dialect) {
  out.format(dialect.procedure_head, {name_stem});
  write_drawing(out, screen, dialect);
  if (entry != nullptr) write_field_list(out, *entry, dialect);
  out.format(dialect.procedure_tail, {name_stem});
  return out.ok();
}

void write_drawing(dos_text_output& out, const layout_grid& screen,
                   const output_dialect& dialect) {
  for (int row = 1; row <= screen_rows; ++row) {
    std::string_view text(screen.row_text(row), screen.row_length(row));
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    out.format(dialect.drawing_pair,
               {static_cast<int>(first) + 1, row, text.substr(first)});
  }
}

void write_field_list(dos_text_output& out, const layout_grid& entry,
                      const output_dialect& dialect) {
  data_field_finder finder(entry);
  data_field field;
  if (!finder.next(field)) return;
  // The heading has no line end, so the first field line shares its line.
  out.put(dialect.field_heading);
  do {
    out.format(dialect.field_line, {field.width, field.column, field.row});
  } while (finder.next(field));
}
