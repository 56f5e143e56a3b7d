/*
 * Runs the procedure writers on small grids and compares the text they produce. generate() covers
 * the classic dialects through write_screen_procedure, with CRLF line ends; generate_source()
 * covers whole `panel generate` files, with bare line feeds unless told otherwise. Both load the
 * screen and entry texts into grids, isolate the entry against the screen, write into a string
 * sink and flush before they return its text. Some later tests call the writers directly, where
 * they need a sink that fails, no entry or other options.
 */
#include "emit/screen_procedure.h"

#include <gtest/gtest.h>

#include <string>

#include "emit/string_byte_sink.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"
#include "testing/grid_from.h"

namespace {

using testing_support::grid_from;

// Writes the procedure for `screen_bytes`, with an entry grid isolated
// against it when `entry_bytes` is given.
std::string generate(const output_dialect& dialect, const std::string& stem,
                     const std::string& screen_bytes, const std::string* entry_bytes = nullptr) {
  // Both grids are declared at function level, because the writer gets a pointer to `entry` after
  // the block that fills it has ended.
  layout_grid screen = grid_from(screen_bytes);
  layout_grid entry;
  if (entry_bytes != nullptr) {
    entry = grid_from(*entry_bytes);
    // An entry file repeats the screen's labels, so it has to be isolated before it is written.
    // "Name: XXXXXXXX" against "Name:" then leaves one field, 8 wide at column 7.
    isolate_fields(entry, screen);
  }
  string_byte_sink sink;
  dos_text_output out(sink);
  EXPECT_TRUE(write_screen_procedure(out, screen, entry_bytes ? &entry : nullptr, stem, dialect));
  // The output is buffered, so sink.text may lack its end, or be empty, until the flush.
  EXPECT_TRUE(out.flush());
  return sink.text;
}

// With no row to draw and no entry, the head and the tail follow each other directly: no cursor
// move and no field heading.
TEST(pascal_dialect, empty_screen_gives_head_then_tail) {
  EXPECT_EQ(generate(pascal_dialect, "menu", ""),
            "PROCEDURE menuScreen;\r\nBEGIN\r\nEND;  { PROCEDURE menuScreen }\r\n");
}

TEST(c_dialect, empty_screen_gives_head_then_tail) {
  EXPECT_EQ(generate(c_dialect, "menu", ""), "void menu_screen(void)\r\n{\r\n}  /*  menu_screen() */\r\n");
}

// Leading blanks, trailing blanks, a blank-only row, an 80-column row and
// row 25.
const std::string drawn_screen = "   Title\n"
                                 "\n"
                                 "     \n"
                                 "Name: ____   \n" +
                                 std::string(80, '-') + "\n" + std::string(19, '\n') + "  last row";

// Three leading blanks put Title at column 4, and rows 2 and 3 give no statement. Row 4 keeps its
// three trailing blanks, since leading blanks alone are turned into a position. After the 80
// dashes of row 5 one line feed leads to row 6 and 19 more to row 25, where two blanks make the
// column 3.
TEST(pascal_dialect, draws_every_non_blank_row_at_its_place) {
  EXPECT_EQ(generate(pascal_dialect, "Form", drawn_screen),
            "PROCEDURE FormScreen;\r\nBEGIN\r\n"
            "  GoToXY(4,1);\r\n  Write('Title');\r\n"
            "  GoToXY(1,4);\r\n  Write('Name: ____   ');\r\n"
            "  GoToXY(1,5);\r\n  Write('" + std::string(80, '-') + "');\r\n"
            "  GoToXY(3,25);\r\n  Write('last row');\r\n"
            "END;  { PROCEDURE FormScreen }\r\n");
}

// The rows and places are the same as for Pascal; the templates' words and quotes are what
// differs.
TEST(c_dialect, draws_every_non_blank_row_at_its_place) {
  EXPECT_EQ(generate(c_dialect, "Form", drawn_screen),
            "void Form_screen(void)\r\n{\r\n"
            "  gotoxy(4,1);\r\n  cputs(\"Title\");\r\n"
            "  gotoxy(1,4);\r\n  cputs(\"Name: ____   \");\r\n"
            "  gotoxy(1,5);\r\n  cputs(\"" + std::string(80, '-') + "\");\r\n"
            "  gotoxy(3,25);\r\n  cputs(\"last row\");\r\n"
            "}  /*  Form_screen() */\r\n");
}

const std::string label_screen = "Name:\nAge:\n";
// The second blank after "Age:" puts 99 at column 7, under the X's, so the two fields differ in
// width and row but not in column.
const std::string label_entry = "Name: XXXXXXXX\nAge:  99\n";

// The first field line brings its own two leading blanks, which are what parts it from the heading
// on the shared line.
TEST(pascal_dialect, field_list_follows_the_drawing_with_heading_on_first_line) {
  EXPECT_EQ(generate(pascal_dialect, "p", label_screen, &label_entry),
            "PROCEDURE pScreen;\r\nBEGIN\r\n"
            "  GoToXY(1,1);\r\n  Write('Name:');\r\n"
            "  GoToXY(1,2);\r\n  Write('Age:');\r\n"
            "{  DATA FIELD COORDINATES AND LENGTHS }  {  8-column data field at (7,1)  }\r\n"
            "  {  2-column data field at (7,2)  }\r\n"
            "END;  { PROCEDURE pScreen }\r\n");
}

// The C heading is indented by two blanks and the Pascal one is not, so the two expectations
// differ there as well as in their comment marks.
TEST(c_dialect, field_list_follows_the_drawing_with_heading_on_first_line) {
  EXPECT_EQ(generate(c_dialect, "p", label_screen, &label_entry),
            "void p_screen(void)\r\n{\r\n"
            "  gotoxy(1,1);\r\n  cputs(\"Name:\");\r\n"
            "  gotoxy(1,2);\r\n  cputs(\"Age:\");\r\n"
            "  /*  DATA FIELD COORDINATES AND LENGTHS */  /*  8-column data field at (7,1)  */\r\n"
            "  /*  2-column data field at (7,2)  */\r\n"
            "}  /*  p_screen() */\r\n");
}

TEST(field_list, entry_without_fields_writes_no_heading) {
  for (const output_dialect* dialect : {&pascal_dialect, &c_dialect}) {
    // An entry equal to its screen has nothing left after isolation, so the output must match that
    // of a null entry byte for byte.
    EXPECT_EQ(generate(*dialect, "p", label_screen, &label_screen),
              generate(*dialect, "p", label_screen))
        << dialect->program_name;
  }
}

TEST(screen_text, passes_unchanged_into_the_statements) {
  // The row and the stem "a%sb" hold what looks like placeholders. They must come out as they are:
  // values put into a template are not read as templates themselves.
  const std::string screen = "It's \"100%\" C:\\d %s%d\n";
  EXPECT_EQ(generate(pascal_dialect, "a%sb", screen),
            "PROCEDURE a%sbScreen;\r\nBEGIN\r\n"
            "  GoToXY(1,1);\r\n  Write('It's \"100%\" C:\\d %s%d');\r\n"
            "END;  { PROCEDURE a%sbScreen }\r\n");
  EXPECT_EQ(generate(c_dialect, "a%sb", screen),
            "void a%sb_screen(void)\r\n{\r\n"
            "  gotoxy(1,1);\r\n  cputs(\"It's \"100%\" C:\\d %s%d\");\r\n"
            "}  /*  a%sb_screen() */\r\n");
}

// Refuses whatever it is given, so the first attempt to hand on buffered text fails.
class refusing_sink final : public byte_sink {
 public:
  bool write(const char*, std::size_t) override { return false; }
};

TEST(write_screen_procedure, reports_a_failed_sink) {
  layout_grid screen = grid_from(std::string(80 * 25, '#'));
  refusing_sink sink;
  dos_text_output out(sink);
  // A whole file fits the buffer, so the failure shows at the flush.
  write_screen_procedure(out, screen, nullptr, "x", pascal_dialect);
  // flush() passes the buffered text to the sink, so its result is where the caller learns that
  // nothing was written.
  EXPECT_FALSE(out.flush());
}

}  // namespace

namespace {

// ---- panel generate: escaped text, fields as data, a header that behaves ----

const std::string quoted_screen = "  Name's:\n  \"Age\":\n";
// "  Name's:" takes 9 columns and a blank follows, so the first field starts at column 11 with
// width 4. The quoted label ends at column 8, which puts 99 at column 10 with width 2. These are
// the numbers the expectations below repeat.
const std::string quoted_entry = "  Name's: ____\n  \"Age\": 99\n";

// Leaving out `entry_bytes` gives the two fields of quoted_entry, while passing null gives a file
// without an entry grid. The name is always "cust".
std::string generate_source(const output_dialect& dialect, const source_options& options,
                            const std::string* entry_bytes = &quoted_entry,
                            line_ends ends = line_ends::lf) {
  layout_grid screen = grid_from(quoted_screen);
  layout_grid entry;
  if (entry_bytes != nullptr) {
    entry = grid_from(*entry_bytes);
    isolate_fields(entry, screen);
  }
  string_byte_sink sink;
  dos_text_output out(sink, ends);
  EXPECT_TRUE(write_panel_generate_file(out, screen, entry_bytes ? &entry : nullptr, "cust", dialect, options));
  EXPECT_TRUE(out.flush());
  return sink.text;
}

// Empty options mean field_forms::both, so the two fields appear as array entries and again as
// comments, with the same numbers. The apostrophe in Name's is doubled inside the Pascal literal,
// and the double quotes around Age need no change.
TEST(panel_pascal_dialect, writes_the_fields_as_data_and_the_text_escaped) {
  EXPECT_EQ(generate_source(panel_pascal_dialect, {}),
            "TYPE\n"
            "  custField = RECORD\n"
            "    Width, Column, Row: Integer;\n"
            "  END;\n"
            "\n"
            "CONST\n"
            "  custFieldCount = 2;\n"
            "  custFields: ARRAY [1..custFieldCount] OF custField = (\n"
            "    (Width: 4; Column: 11; Row: 1),\n"
            "    (Width: 2; Column: 10; Row: 2)\n"
            "  );\n"
            "\n"
            "PROCEDURE custScreen;\n"
            "BEGIN\n"
            "  GoToXY(3,1);\n"
            "  Write('Name''s:');\n"
            "  GoToXY(3,2);\n"
            "  Write('\"Age\":');\n"
            "{  DATA FIELD COORDINATES AND LENGTHS }  {  4-column data field at (11,1)  }\n"
            "  {  2-column data field at (10,2)  }\n"
            "END;  { PROCEDURE custScreen }\n");
}

// Here the escaping is the other way round: the apostrophe stands and the double quotes get a
// backslash. The expectation also fixes the order a C compiler needs, with the struct and the
// count ahead of the array that uses both, and everything inside the guard.
TEST(panel_c_dialect, writes_a_guarded_header_with_declarations_and_data) {
  EXPECT_EQ(generate_source(panel_c_dialect, {}),
            "#ifndef cust_SCREEN_H\n"
            "#define cust_SCREEN_H\n"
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
            "\n"
            "struct cust_field {\n"
            "  int width, column, row;\n"
            "};\n"
            "enum { cust_field_count = 2 };\n"
            "static const struct cust_field cust_fields[cust_field_count] = {\n"
            "  {4, 11, 1},\n"
            "  {2, 10, 2}\n"
            "};\n"
            "\n"
            "PANEL_SCREEN_FUNCTION void cust_screen(void)\n"
            "{\n"
            "  gotoxy(3,1);\n"
            "  cputs(\"Name's:\");\n"
            "  gotoxy(3,2);\n"
            "  cputs(\"\\\"Age\\\":\");\n"
            "  /*  DATA FIELD COORDINATES AND LENGTHS */  /*  4-column data field at (11,1)  */\n"
            "  /*  2-column data field at (10,2)  */\n"
            "}  /*  cust_screen() */\n"
            "\n"
            "#endif  /* cust_SCREEN_H */\n");
}

// No array of no elements, which neither language allows.
TEST(field_data, without_fields_only_the_type_and_a_count_of_0) {
  // A grid can lack fields in two ways: there is no entry at all, or the entry equals the screen
  // and is emptied by isolation. The cast gives both list elements one type; a bare nullptr beside
  // a string pointer would not compile.
  for (const std::string* entry : {static_cast<const std::string*>(nullptr), &quoted_screen}) {
    string_byte_sink pascal_sink, c_sink;
    layout_grid screen = grid_from(quoted_screen);
    layout_grid entry_grid;
    if (entry != nullptr) {
      entry_grid = grid_from(*entry);
      isolate_fields(entry_grid, screen);
    }
    const layout_grid* given = entry ? &entry_grid : nullptr;
    dos_text_output pascal_out(pascal_sink, line_ends::lf), c_out(c_sink, line_ends::lf);
    write_field_data(pascal_out, given, "m", panel_pascal_dialect);
    write_field_data(c_out, given, "m", panel_c_dialect);
    pascal_out.flush();
    c_out.flush();
    // The text ends with the count, because write_field_data returns before the table's head and
    // so writes no closing bracket either.
    EXPECT_EQ(pascal_sink.text,
              "TYPE\n  mField = RECORD\n    Width, Column, Row: Integer;\n  END;\n\nCONST\n  mFieldCount = 0;\n");
    EXPECT_EQ(c_sink.text, "struct m_field {\n  int width, column, row;\n};\nenum { m_field_count = 0 };\n");
  }
}

TEST(field_forms, choose_the_data_the_comments_both_or_neither) {
  struct expectation {
    field_forms forms;
    bool data;
    bool comments;
  };
  for (const output_dialect* dialect : {&panel_pascal_dialect, &panel_c_dialect}) {
    // Each row names a form and whether the data and the comments must appear. field_forms::form
    // is not among them, as it writes declarations of another kind.
    for (expectation e : {expectation{field_forms::both, true, true}, {field_forms::data, true, false},
                          {field_forms::comments, false, true}, {field_forms::none, false, false}}) {
      std::string text = generate_source(*dialect, {.fields = e.forms});
      SCOPED_TRACE(std::string(dialect->output_extension) + " " + std::to_string(int(e.forms)));
      // "ount = 2" is the part that custFieldCount and cust_field_count share, as their C differs
      // in case, so one search serves both languages.
      EXPECT_EQ(text.find("ount = 2") != std::string::npos, e.data);  // FieldCount, field_count
      EXPECT_EQ(text.find("DATA FIELD COORDINATES") != std::string::npos, e.comments);
      const char* drawn = dialect == &panel_c_dialect ? "cputs(\"\\\"Age\\\":\");" : "Write('\"Age\":');";
      // The drawing must be there for every form, `none` included, since the choice concerns the
      // fields alone.
      EXPECT_NE(text.find(drawn), std::string::npos);
    }
  }
}

TEST(panel_dialects, line_ends_are_crlf_unless_asked_for_bare_line_feeds) {
  for (const output_dialect* dialect : {&panel_pascal_dialect, &panel_c_dialect}) {
    std::string lf = generate_source(*dialect, {}, &quoted_entry, line_ends::lf);
    std::string crlf = generate_source(*dialect, {}, &quoted_entry, line_ends::crlf);
    // The expected text is the line feed version with each "\n" replaced by "\r\n", so the two
    // runs may differ in nothing but their line ends.
    std::string expected;
    for (char c : lf) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(crlf, expected);
    // A carriage return that stood in a template would be in both texts and pass the comparison
    // above; this check finds it.
    EXPECT_EQ(lf.find('\r'), std::string::npos);
  }
}

TEST(panel_dialects, ascii_escapes_every_byte_above_0x7f) {
  // Three bytes above 0x7F stand together and a fourth ends the row after plain letters, so the
  // test covers both a run of escapes and the change between escapes and quoted text.
  layout_grid screen = grid_from("\xC9\xCD\xBB caf\x82\n");
  for (const output_dialect* dialect : {&panel_pascal_dialect, &panel_c_dialect}) {
    string_byte_sink sink;
    dos_text_output out(sink);
    write_panel_generate_file(out, screen, nullptr, "m", *dialect, {.high = high_bytes::escaped});
    out.flush();
    // Where char is signed, a byte above 0x7F is negative and would pass as less than 0x80; the
    // cast makes the comparison mean what it says.
    for (char c : sink.text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << dialect->output_extension;
    // The same bytes appear in octal for C and in decimal for Pascal: 0xC9 is \311 and #201, 0x82
    // is \202 and #130. In Pascal the codes stand outside the quotes, so the literal opens without
    // one and the quoted part holds just " caf".
    EXPECT_NE(sink.text.find(dialect == &panel_c_dialect ? "cputs(\"\\311\\315\\273 caf\\202\");"
                                                         : "Write(#201#205#187' caf'#130);"),
              std::string::npos);
  }
}

}  // namespace
