// What makes panelpas write Pascal and panelc write C: the program's name,
// its usage text, the generated file's extension and the code templates.
// `panel generate` writes through dialects of its own that also escape the
// screen text and declare the fields as data.
//
// emit/ owns what is written: the dialects and their templates (the words
// of a field line among them), the DOS text writer, the string literals of
// each language, the identifier rule, the procedure writers and the Make
// rule of a depfile (make_rule.h). It uses layout/ and charset/.
#pragma once

#include "emit/string_literal.h"

// The words that name one data field, with %d width, %d column, %d row: the
// dialects' field lines put them in a comment, and panel lists them as they
// stand.
inline constexpr char field_words[] = "%d-column data field at (%d,%d)";

struct output_dialect {
  const char* program_name;
  const char* usage_text;
  const char* output_extension;
  const char* procedure_head;  // %s name
  const char* drawing_pair;    // %d column, %d row, %s row text as text_literal writes it
  const char* field_heading;   // no placeholder and no line end
  const char* field_line;      // %d width, %d column, %d row
  const char* procedure_tail;  // %s name

  // How a row's text becomes the %s of drawing_pair.
  literal_rule text_literal = raw_text;

  // What only `panel generate` writes; empty in the classic dialects. Every
  // %s is the name.
  const char* file_head = "";         // before everything else
  const char* field_type = "";        // the record or struct of one field
  const char* field_count = "";       // %s, then %d the number of fields
  const char* field_table_head = "";  // the array of fields, when it has any
  const char* field_entry = "";       // %d width, %d column, %d row; no line end
  const char* field_separator = "";   // between two entries
  const char* field_table_tail = "";  // after the last entry
  const char* file_tail = "";         // after everything else

  // What --fields=form writes in place of field_type, field_table_head and
  // field_entry: the runtime's own type of field, each entry with %d
  // width, %d column, %d row, then %s mask and %s name as string literals.
  const char* form_type = "";
  const char* form_table_head = "";  // %s the name, twice
  const char* form_entry = "";
};

extern const output_dialect pascal_dialect;
extern const output_dialect c_dialect;

// The dialects of `panel generate`.
extern const output_dialect panel_pascal_dialect;
extern const output_dialect panel_c_dialect;
