/*
 * Turns a screen grid and an optional entry grid into source text by filling in a dialect's
 * templates in the order they stand in the file. write_panel_generate_file puts the file head, the
 * field declarations and the file tail around write_screen_procedure, which in turn puts the
 * procedure's head and tail around the drawing and the field comments. Entry grids are read, not
 * changed, and must be isolated from the screen beforehand. No step checks for a failed write; the
 * output remembers it, and the two functions that return bool report out.ok() at the end.
 */
#include "emit/screen_procedure.h"

#include <vector>

bool write_screen_procedure(dos_text_output& out, const layout_grid& screen,
                            const layout_grid* entry, std::string_view name_stem,
                            const output_dialect& dialect, high_bytes high) {
  out.format(dialect.procedure_head, {name_stem});
  write_drawing(out, screen, dialect, high);
  if (entry != nullptr) write_field_list(out, *entry, dialect);
  out.format(dialect.procedure_tail, {name_stem});
  // Text still in the output's buffer has not reached the sink yet, so a caller must also look at
  // what flush() returns.
  return out.ok();
}

void write_drawing(dos_text_output& out, const layout_grid& screen,
                   const output_dialect& dialect, high_bytes high) {
  literal_buffer literal;
  for (int row = 1; row <= screen_rows; ++row) {
    layout_grid::drawn_part drawn = screen.drawn(row);
    // Columns count from 1, so 0 is free to mark a row with nothing to draw.
    if (drawn.column == 0) continue;
    out.format(dialect.drawing_pair,
               {drawn.column, row, dialect.text_literal(drawn.text, high, literal)});
  }
}

void write_field_list(dos_text_output& out, const layout_grid& entry,
                      const output_dialect& dialect) {
  data_field_finder finder(entry);
  data_field field;
  // Looking for the first field before writing the heading keeps the heading out when there is
  // none. The loop below then starts with that field in hand.
  if (!finder.next(field)) return;
  // The heading has no line end, so the first field line shares its line.
  out.put(dialect.field_heading);
  do {
    out.format(dialect.field_line, {field.width, field.column, field.row});
  } while (finder.next(field));
}

void write_field_words(dos_text_output& out, const data_field& field) {
  out.format(field_words, {field.width, field.column, field.row});
}

void write_field_data(dos_text_output& out, const layout_grid* entry, std::string_view name,
                      const output_dialect& dialect) {
  int count = 0;
  data_field field;
  if (entry != nullptr) {
    // The count is written ahead of the array, so the grid is gone through twice, with a finder of
    // its own each time.
    for (data_field_finder counter(*entry); counter.next(field);) ++count;
  }
  out.format(dialect.field_type, {name});
  out.format(dialect.field_count, {name, count});
  // Neither language has an array of no elements.
  if (count == 0) return;
  out.format(dialect.field_table_head, {name, name, name});
  // A count above 0 means `entry` was not null, so it can be dereferenced here.
  data_field_finder finder(*entry);
  for (int written = 0; finder.next(field); ++written) {
    // Writing the separator before every entry but the first leaves none after the last, where
    // Pascal does not accept a comma.
    if (written != 0) out.put(dialect.field_separator);
    out.format(dialect.field_entry, {field.width, field.column, field.row});
  }
  out.put(dialect.field_table_tail);
}

void write_form_data(dos_text_output& out, std::span<const form_field> fields, std::string_view name,
                     const output_dialect& dialect, high_bytes high) {
  out.format(dialect.form_type, {name});
  out.format(dialect.field_count, {name, static_cast<int>(fields.size())});
  if (fields.empty()) return;
  out.format(dialect.form_table_head, {name, name});
  // Both literals are arguments of one format call, so each needs its own buffer; with a shared
  // one the name could overwrite the mask.
  literal_buffer mask, field_name;
  for (const form_field& field : fields) {
    // The address tells the first entry from the rest, which works because the loop takes each
    // field by reference and not as a copy.
    if (&field != fields.data()) out.put(dialect.field_separator);
    out.format(dialect.form_entry, {field.place.width, field.place.column, field.place.row,
                                    dialect.text_literal(field.mask, high, mask),
                                    dialect.text_literal(field.name, high, field_name)});
  }
  out.put(dialect.field_table_tail);
}

bool write_panel_generate_file(dos_text_output& out, const layout_grid& screen,
                               const layout_grid* entry, std::string_view name,
                               const output_dialect& dialect, const source_options& options) {
  // `none` and `form` leave both flags false, so `form` gets its own declarations and no comment
  // block.
  bool data = options.fields == field_forms::data || options.fields == field_forms::both;
  bool comments = options.fields == field_forms::comments || options.fields == field_forms::both;
  out.format(dialect.file_head, {name, name});
  if (options.fields == field_forms::form) {
    std::vector<form_field> fields;
    if (entry != nullptr) fields = form_fields(screen, *entry, options.names);
    write_form_data(out, fields, name, dialect, options.high);
    out.put("\n");
  }
  if (data) {
    write_field_data(out, entry, name, dialect);
    out.put("\n");
  }
  // A null entry is what leaves out the comment block; the drawing is the same either way.
  write_screen_procedure(out, screen, comments ? entry : nullptr, name, dialect, options.high);
  out.format(dialect.file_tail, {name});
  return out.ok();
}
