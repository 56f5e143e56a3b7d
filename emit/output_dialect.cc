/*
 * Keeps the four dialects as constant tables of templates, which the procedure writers fill in by
 * position. The two field lines are joined from field_words at compile time and shared, one by
 * both Pascal dialects and one by both C dialects, so a field's comment reads the same in classic
 * and `panel generate` output. The classic dialects leave text_literal and the data templates at
 * the defaults of the struct. Templates end their lines with a bare "\n"; the output they are
 * written to decides which line end that becomes.
 */
#include "emit/output_dialect.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// The string literals `parts` made one at compile time, end mark and all.
template <std::size_t... sizes>
constexpr auto joined(const char (&... parts)[sizes]) {
  // Each size counts its literal's end mark, so the sum less the number of parts is the text's
  // length, and 1 more leaves room for a single mark. For the Pascal field line that is 6 + 32 + 5
  // - 3 + 1 = 41: 40 characters and the mark, which the zero fill of {} supplies.
  std::array<char, (sizes + ...) - sizeof...(sizes) + 1> text{};
  std::size_t at = 0;
  // Taking one character less than each size drops the inner end marks; one left in would end the
  // C string after the first part.
  for (std::string_view part : {std::string_view(parts, sizes - 1)...}) {
    for (char c : part) text[at++] = c;
  }
  return text;
}

// The dialects keep data() pointers into these arrays, so the arrays must last as long as they do;
// at namespace scope they last for the whole run. A field 8 wide at column 7 of row 1 gives "  {
// 8-column data field at (7,1)  }".
constexpr auto pascal_field_line = joined("  {  ", field_words, "  }\n");
constexpr auto c_field_line = joined("  /*  ", field_words, "  */\n");

}  // namespace

// Every blank in these texts is part of what users compile and rely on.

const output_dialect pascal_dialect = {
    .program_name = "panelpas",
    .usage_text = "      Use:  panelpas scrfile entfile\n\n",
    .output_extension = ".inc",
    .procedure_head = "PROCEDURE %sScreen;\nBEGIN\n",
    .drawing_pair = "  GoToXY(%d,%d);\n  Write('%s');\n",
    .field_heading = "{  DATA FIELD COORDINATES AND LENGTHS }",
    .field_line = pascal_field_line.data(),
    .procedure_tail = "END;  { PROCEDURE %sScreen }\n",
};

// The double quotes stand in drawing_pair because raw_text, the default rule, adds none. A dialect
// with a text_literal that writes its own quotes must have a bare %s there, or the quotes would be
// doubled.
const output_dialect c_dialect = {
    .program_name = "panelc",
    .usage_text = "      Use:  panelc scrfile entfile\n\n",
    .output_extension = ".h",
    .procedure_head = "void %s_screen(void)\n{\n",
    .drawing_pair = "  gotoxy(%d,%d);\n  cputs(\"%s\");\n",
    .field_heading = "  /*  DATA FIELD COORDINATES AND LENGTHS */",
    .field_line = c_field_line.data(),
    .procedure_tail = "}  /*  %s_screen() */\n",
};

// panel generate: the same procedures, the text escaped (the quotes come from
// text_literal), the fields also as data, and a C header that can be
// included anywhere.

const output_dialect panel_pascal_dialect = {
    .program_name = "panel generate",
    .usage_text = "",
    .output_extension = ".inc",
    .procedure_head = "PROCEDURE %sScreen;\nBEGIN\n",
    .drawing_pair = "  GoToXY(%d,%d);\n  Write(%s);\n",
    .field_heading = "{  DATA FIELD COORDINATES AND LENGTHS }",
    .field_line = pascal_field_line.data(),
    .procedure_tail = "END;  { PROCEDURE %sScreen }\n",
    .text_literal = pascal_literal,
    .file_head = "",
    .field_type = "TYPE\n"
                  "  %sField = RECORD\n"
                  "    Width, Column, Row: Integer;\n"
                  "  END;\n"
                  "\n",
    .field_count = "CONST\n"
                   "  %sFieldCount = %d;\n",
    .field_table_head = "  %sFields: ARRAY [1..%sFieldCount] OF %sField = (\n",
    .field_entry = "    (Width: %d; Column: %d; Row: %d)",
    .field_separator = ",\n",
    .field_table_tail = "\n  );\n",
    .file_tail = "",
    .form_type = "",
    .form_table_head = "  %sFields: ARRAY [1..%sFieldCount] OF TPanelField = (\n",
    .form_entry = "    (Width: %d; Column: %d; Row: %d; Mask: %s; Name: %s)",
};

// The writers pass their values by position, so the number and order of placeholders must fit the
// calls in screen_procedure.cc. field_table_head takes the name three times, form_table_head
// twice, since the runtime's type has a fixed name. file_tail closes the #ifndef that file_head
// opens, so those two change together. The text of form_type follows file_head in the file, which
// puts its #include inside the guard.
const output_dialect panel_c_dialect = {
    .program_name = "panel generate",
    .usage_text = "",
    .output_extension = ".h",
    .procedure_head = "PANEL_SCREEN_FUNCTION void %s_screen(void)\n{\n",
    .drawing_pair = "  gotoxy(%d,%d);\n  cputs(%s);\n",
    .field_heading = "  /*  DATA FIELD COORDINATES AND LENGTHS */",
    .field_line = c_field_line.data(),
    .procedure_tail = "}  /*  %s_screen() */\n",
    .text_literal = c_literal,
    .file_head = "#ifndef %s_SCREEN_H\n"
                 "#define %s_SCREEN_H\n"
                 "\n"
                 "/* The console calls, as a DOS <conio.h> declares them. */\n"
                 "#ifdef __cplusplus\n"
                 "extern \"C\" {\n"
                 "#endif\n"
                 "void gotoxy(int x, int y);\n"
                 "int cputs(const char *text);\n"
                 "#ifdef __cplusplus\n"
                 "}\n"
                 "#endif\n"
                 "\n"
                 "/* Each file that includes a screen gets its own copy of the function,\n"
                 "   and no warning when it does not call it. */\n"
                 "#ifndef PANEL_SCREEN_FUNCTION\n"
                 "#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)\n"
                 "#define PANEL_SCREEN_FUNCTION static inline\n"
                 "#elif defined(__GNUC__)\n"
                 "#define PANEL_SCREEN_FUNCTION static __inline__\n"
                 "#else\n"
                 "#define PANEL_SCREEN_FUNCTION static\n"
                 "#endif\n"
                 "#endif\n"
                 "\n",
    .field_type = "struct %s_field {\n"
                  "  int width, column, row;\n"
                  "};\n",
    .field_count = "enum { %s_field_count = %d };\n",
    .field_table_head = "static const struct %s_field %s_fields[%s_field_count] = {\n",
    .field_entry = "  {%d, %d, %d}",
    .field_separator = ",\n",
    .field_table_tail = "\n};\n",
    .file_tail = "\n#endif  /* %s_SCREEN_H */\n",
    .form_type = "#include \"panelform.h\"\n"
                 "\n",
    .form_table_head = "static const struct panel_field %s_fields[%s_field_count] = {\n",
    .form_entry = "  {%d, %d, %d, %s, %s}",
};
