// Writes the generated procedure that paints a screen.
#pragma once

#include <span>
#include <string_view>

#include "emit/dos_text_output.h"
#include "emit/form_fields.h"
#include "emit/output_dialect.h"
#include "layout/data_fields.h"
#include "layout/layout_grid.h"

// Writes the whole procedure named after `name_stem`: its head, a drawing
// pair for every non-blank row of `screen`, the data-field list of `entry`
// when it is given (already isolated), and its tail. Returns out.ok().
// Each row's text is written as the dialect's text_literal makes it, with
// `high` for the bytes above 0x7F.
bool write_screen_procedure(dos_text_output& out, const layout_grid& screen,
                            const layout_grid* entry, std::string_view name_stem,
                            const output_dialect& dialect,
                            high_bytes high = high_bytes::as_they_stand);

// Writes one cursor move and one text output for every row of `screen` that
// holds more than blanks: its drawn() part.
void write_drawing(dos_text_output& out, const layout_grid& screen,
                   const output_dialect& dialect, high_bytes high = high_bytes::as_they_stand);

// Writes the field heading and a field line for every data field of the
// isolated `entry` grid, or nothing at all when it holds none.
void write_field_list(dos_text_output& out, const layout_grid& entry,
                      const output_dialect& dialect);

// Writes the field_words of `field`, without a line end.
void write_field_words(dos_text_output& out, const data_field& field);

// Which forms of the field list a generated file carries: form is the
// field data of the form runtime, each field with its mask and name, and
// no comment block.
enum class field_forms { comments, data, both, none, form };

struct source_options {
  field_forms fields = field_forms::both;
  high_bytes high = high_bytes::as_they_stand;
  // The names the project gives fields, for field_forms::form.
  std::span<const given_field_name> names = {};
};

// Writes a whole source file for `panel generate`: the dialect's file head,
// the field declarations (their number, and an array of them when there is
// any) when asked for, the procedure with or without the comment block, and
// the file tail. `entry` (isolated) may be null: then there is no field.
// `name` must be an identifier. Returns out.ok().
bool write_panel_generate_file(dos_text_output& out, const layout_grid& screen,
                               const layout_grid* entry, std::string_view name,
                               const output_dialect& dialect, const source_options& options);

// Writes the declarations of the form runtime's fields: their number, and
// an array of them with their masks and names when there is any.
void write_form_data(dos_text_output& out, std::span<const form_field> fields, std::string_view name,
                     const output_dialect& dialect, high_bytes high);

// Writes the declarations of the fields of the isolated `entry` grid, or of
// no field when it is null.
void write_field_data(dos_text_output& out, const layout_grid* entry, std::string_view name,
                      const output_dialect& dialect);
