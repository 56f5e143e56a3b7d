// Writes the generated procedure that paints a screen.
#pragma once

#include <string_view>

#include "emit/dos_text_output.h"
#include "emit/output_dialect.h"
#include "layout/layout_grid.h"

// Writes the whole procedure named after `name_stem`: its head, a drawing
// pair for every non-blank row of `screen`, the data-field list of `entry`
// when it is given (already isolated), and its tail. Returns out.ok().
bool write_screen_procedure(dos_text_output& out, const layout_grid& screen,
                            const layout_grid* entry, std::string_view name_stem,
                            const output_dialect& dialect);

// Writes one cursor move and one text output for every row of `screen` that
// holds more than blanks, from its first non-blank byte to its end.
void write_drawing(dos_text_output& out, const layout_grid& screen,
                   const output_dialect& dialect);

// Writes the field heading and a field line for every data field of the
// isolated `entry` grid, or nothing at all when it holds none.
void write_field_list(dos_text_output& out, const layout_grid& entry,
                      const output_dialect& dialect);
