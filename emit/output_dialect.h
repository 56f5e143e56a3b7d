// What makes panelpas write Pascal and panelc write C: the program's name,
// its usage text, the generated file's extension and the code templates.
#pragma once

struct output_dialect {
  const char* program_name;
  const char* usage_text;
  const char* output_extension;
  const char* procedure_head;  // %s name stem
  const char* drawing_pair;    // %d column, %d row, %s text
  const char* field_heading;   // no placeholder and no line end
  const char* field_line;      // %d width, %d column, %d row
  const char* procedure_tail;  // %s name stem
};

extern const output_dialect pascal_dialect;
extern const output_dialect c_dialect;
