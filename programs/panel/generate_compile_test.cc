// Compiles what `panel generate` writes with real compilers, runs it, and
// checks that it paints every cell as drawn and reads back the field list:
// the Pascal in a real terminal (tmux) and, byte for byte, against a stand-in
// for GoToXY; the C against a stand-in for gotoxy and cputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "layout/data_fields.h"
#include "testing/grid_from.h"
#include "testing/painted_screen.h"
#include "testing/scratch.h"
#include "testing/tool_checks.h"

// Lets a failed comparison show the fields.
void PrintTo(const data_field& f, std::ostream* os) {
  *os << "{width " << f.width << ", column " << f.column << ", row " << f.row << "}";
}

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// ---- What was drawn --------------------------------------------------------

struct paint_case {
  const char* name;
  std::string screen;                // the screen file as saved
  std::optional<std::string> entry;  // the entry file, if there is one
  // The same drawing in code page 437, when the files are UTF-8.
  std::optional<std::string> cp437_screen;
  std::optional<std::string> cp437_entry;
  friend void PrintTo(const paint_case& c, std::ostream* os) { *os << c.name; }

  std::string drawn_screen() const { return cp437_screen.value_or(screen); }
  std::optional<std::string> drawn_entry() const { return cp437_entry ? cp437_entry : entry; }
};

// Every cell of the drawn screen, a blank where a row's text has ended.
using cell_grid = std::vector<std::string>;

cell_grid drawn_cells(const paint_case& c) {
  layout_grid grid = grid_from(c.drawn_screen());
  cell_grid cells;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string text(grid.row_text(row), grid.row_length(row));
    cells.push_back(text + std::string(screen_columns - text.size(), ' '));
  }
  return cells;
}

std::vector<data_field> drawn_fields(const paint_case& c) {
  std::vector<data_field> fields;
  std::optional<std::string> entry_bytes = c.drawn_entry();
  if (!entry_bytes) return fields;
  layout_grid screen = grid_from(c.drawn_screen());
  layout_grid entry = grid_from(*entry_bytes);
  isolate_fields(entry, screen);
  data_field_finder finder(entry);
  for (data_field field; finder.next(field);) fields.push_back(field);
  return fields;
}

bool holds_control_bytes(const cell_grid& cells) {
  for (const std::string& row : cells)
    for (char c : row)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// "width column row" lines, as the compiled programs write them.
std::vector<data_field> parse_fields(const std::string& text) {
  std::vector<data_field> fields;
  std::istringstream lines(text);
  for (data_field f; lines >> f.width >> f.column >> f.row;) fields.push_back(f);
  return fields;
}

// Writes the case's files as shot.scr and shot.ent and runs panel generate.
bool generate(const fs::path& folder, const paint_case& c, const std::vector<std::string>& options) {
  write_file(folder / "shot.scr", c.screen);
  if (c.entry) write_file(folder / "shot.ent", *c.entry);
  std::vector<std::string> args = {"generate"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("shot");
  return run_tool(PANEL_PATH, args, folder);
}

const std::vector<std::string> source_forms[] = {{}, {"--ascii"}};

// ---- Pascal ----------------------------------------------------------------

// The Pascal main programs, with the statements that read the fields back
// when there are any (with none, the array is not declared).
std::string pascal_program(const std::string& head, const std::string& body, bool has_fields) {
  return "program main;\n" + head +
         "{$I shot.inc}\n"
         "var\n"
         "  fields: Text;\n"
         "  i: Integer;\n"
         "begin\n" +
         body +
         "  Assign(fields, 'fields.txt');\n"
         "  Rewrite(fields);\n" +
         (has_fields ? "  for i := 1 to shotFieldCount do\n"
                       "    WriteLn(fields, shotFields[i].Width, ' ', shotFields[i].Column, ' ', shotFields[i].Row);\n"
                     : "  i := shotFieldCount;\n") +
         "  Close(fields);\n"
         "end.\n";
}

// GoToXY starts a line "column row " on standard output, and Write puts
// the text after it: every byte that the procedure writes, as it writes it.
const char pascal_byte_head[] =
    "procedure GoToXY(X, Y: Integer);\n"
    "begin\n"
    "  WriteLn;\n"
    "  Write(X, ' ', Y, ' ');\n"
    "end;\n";

// Paints the "column row text" lines into a grid of blanks.
cell_grid cells_from_records(const std::string& output) {
  cell_grid cells(screen_rows, std::string(screen_columns, ' '));
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int column = 0, row = 0;
    if (!(fields >> column >> row)) continue;
    std::size_t text_at = line.find(' ', line.find(' ') + 1) + 1;
    std::string text = line.substr(text_at);
    EXPECT_TRUE(row >= 1 && row <= screen_rows && column >= 1 && column - 1 + text.size() <= screen_columns)
        << line;
    if (row >= 1 && row <= screen_rows && column >= 1) cells[row - 1].replace(column - 1, text.size(), text);
  }
  return cells;
}

std::string fpc() { return find_program("fpc"); }

bool compile_pascal(const fs::path& folder, const std::string& program) {
  write_file(folder / "main.pas", program);
  return run_tool(fpc(), {"-Mtp", "-vew", "-Sew", "main.pas"}, folder);
}

class panel_generated_code : public ::testing::TestWithParam<paint_case> {};

TEST_P(panel_generated_code, pascal_writes_every_drawn_byte_and_reads_the_fields) {
  if (fpc().empty()) GTEST_SKIP() << "fpc is not installed";
  const paint_case& c = GetParam();
  std::vector<data_field> fields = drawn_fields(c);
  scratch_folder folder;
  for (const std::vector<std::string>& form : source_forms) {
    SCOPED_TRACE(form.empty() ? "code page 437 source" : "ASCII source");
    std::vector<std::string> options = {"--lang=pascal"};
    options.insert(options.end(), form.begin(), form.end());
    std::string output;
    if (!generate(folder.path(), c, options) ||
        !compile_pascal(folder.path(), pascal_program(pascal_byte_head, "  shotScreen;\n", !fields.empty())) ||
        !run_tool("./main", {}, folder.path(), &output))
      return;
    EXPECT_EQ(cells_from_records(output), drawn_cells(c));
    EXPECT_EQ(parse_fields(read_file(folder / "fields.txt")), fields);
  }
}

// A console acts on control bytes, so the drawings that hold any are only
// compared byte for byte.
class panel_painted_in_terminal : public ::testing::TestWithParam<paint_case> {};

TEST_P(panel_painted_in_terminal, pascal_paints_the_drawn_screen) {
  const paint_case& c = GetParam();
  std::string tmux = find_program("tmux");
  if (fpc().empty() || tmux.empty()) GTEST_SKIP() << "fpc or tmux is not installed";
  scratch_folder folder;
  if (!generate(folder.path(), c, {"--lang=pascal"}) ||
      !compile_pascal(folder.path(), pascal_program("uses crt;\n", "  ClrScr;\n  shotScreen;\n",
                                                    !drawn_fields(c).empty())))
    return;
  std::optional<std::string> pane = paint_in_terminal(tmux, PANEL_PATH, folder.path(), "./main");
  ASSERT_TRUE(pane.has_value()) << "the program did not finish painting in tmux";
  expect_same_screen(first_rows(*pane), as_utf8(drawn_rows(c.drawn_screen())));
}

// The names the Pascal compilers take: the longest that panel generate
// accepts compiles with every identifier it makes in use, and one more
// character is refused with the limit, writing nothing. Free Pascal itself
// shows its limit; Turbo Pascal's (identifiers told apart by their first 63
// characters) binds where the field data is declared, and no compiler here
// has it.
TEST(pascal_names, the_longest_name_compiles_and_one_more_is_refused) {
  if (fpc().empty()) GTEST_SKIP() << "fpc is not installed";
  scratch_folder folder;
  auto program = [](const std::string& identifier) {
    return "program main;\nconst\n  " + identifier + " = 1;\nbegin\n  WriteLn(" + identifier + ");\nend.\n";
  };
  EXPECT_TRUE(compile_pascal(folder.path(), program(std::string(127, 'x'))));
  write_file(folder / "main.pas", program(std::string(128, 'x')));
  run_options here;
  here.directory = folder.path();
  EXPECT_NE(run_program(fpc(), {"-Mtp", "main.pas"}, here).exit_status, 0);
  here.capture_errors = true;

  // What panelpas writes for the longest name that panel check lets pass
  // compiles; one character more does not.
  for (std::size_t length : {121u, 122u}) {
    std::string name(length, 'p');
    write_file(folder / (name + ".scr"), "  Name:\r\n");
    ASSERT_TRUE(run_tool(PANELPAS_PATH, {name}, folder.path()));
    write_file(folder / "main.pas", "program main;\n" + std::string(pascal_byte_head) + "{$I " + name +
                                         ".inc}\nbegin\n  " + name + "Screen;\nend.\n");
    EXPECT_EQ(run_program(fpc(), {"-Mtp", "main.pas"}, here).exit_status == 0, length == 121) << length;
  }

  write_file(folder / "shot.scr", "  Name:\r\n");
  write_file(folder / "shot.ent", "  Name: ____\r\n");
  struct limit_case {
    const char* fields;
    std::size_t longest;
    std::string refusal;  // for one character more
  };
  const std::string at_most_57 =
      "; a name may have at most 57 characters (121 with --fields=comments or none, which declare "
      "no field data)\n";
  for (const limit_case& c : {
           limit_case{"both", 57,
                      "the name has 58 characters, so the identifiers that end in Field and FieldCount "
                      "agree in their first 63 characters, all that Turbo Pascal compares" + at_most_57},
           limit_case{"data", 57,
                      "the name has 58 characters, so the identifiers that end in Field and FieldCount "
                      "agree in their first 63 characters, all that Turbo Pascal compares" + at_most_57},
           limit_case{"comments", 121,
                      "the name has 122 characters, so the identifier that ends in Screen has 128, more "
                      "than the 127 that Free Pascal takes; a name may have at most 121 characters\n"},
           limit_case{"none", 121,
                      "the name has 122 characters, so the identifier that ends in Screen has 128, more "
                      "than the 127 that Free Pascal takes; a name may have at most 121 characters\n"},
       }) {
    SCOPED_TRACE(c.fields);
    std::string name = "Menu" + std::string(c.longest - 4, 'x');
    fs::remove(folder / "shot.inc");
    std::vector<std::string> args = {"generate", "--lang=pascal", "--fields=" + std::string(c.fields),
                                     "--name=" + name, "shot"};
    ASSERT_TRUE(run_tool(PANEL_PATH, args, folder.path()));
    bool data = std::string(c.fields) == "both" || std::string(c.fields) == "data";
    std::string uses = "  " + name + "Screen;\n";
    if (data) uses += "  WriteLn(" + name + "FieldCount, ' ', " + name + "Fields[1].Width);\n";
    std::string main = "program main;\n" + std::string(pascal_byte_head) + "{$I shot.inc}\n";
    if (data) main += "var\n  field: " + name + "Field;\n";
    EXPECT_TRUE(compile_pascal(folder.path(), main + "begin\n" + uses + "end.\n"));

    fs::remove(folder / "shot.inc");
    args[3] = "--name=" + name + "x";
    run_result refused = run_program(PANEL_PATH, args, here);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors, "panel generate: error: --name: " + c.refusal);
    EXPECT_FALSE(fs::exists(folder / "shot.inc"));
  }
}

// ---- C ---------------------------------------------------------------------

// The console is a file of its own, as a real console library is.
const std::string c_console_source = "#include \"console.h\"\n" + c_console("");

const char c_console_header[] =
    "#ifdef __cplusplus\n"
    "extern \"C\" {\n"
    "#endif\n"
    "void gotoxy(int x, int y);\n"
    "int cputs(const char *text);\n"
    "void console_clear(void);\n"
    "void console_show(void);\n"
    "#ifdef __cplusplus\n"
    "}\n"
    "#endif\n";

std::string c_main(bool has_fields) {
  return std::string(
             "#include <stdio.h>\n"
             "#include \"console.h\"\n"
             "#include \"shot.h\"\n"
             "\n"
             "int main(void) {\n"
             "  int i;\n"
             "  console_clear();\n"
             "  shot_screen();\n"
             "  console_show();\n") +
         (has_fields ? "  for (i = 0; i < shot_field_count; ++i)\n"
                       "    printf(\"%d %d %d\\n\", shot_fields[i].width, shot_fields[i].column, shot_fields[i].row);\n"
                     : "  i = shot_field_count;\n") +
         "  return i < 0;\n"
         "}\n";
}

TEST_P(panel_generated_code, c_writes_every_drawn_byte_and_reads_the_fields) {
  const paint_case& c = GetParam();
  std::vector<data_field> fields = drawn_fields(c);
  scratch_folder folder;
  write_file(folder / "console.c", c_console_source);
  write_file(folder / "console.h", c_console_header);
  write_file(folder / "main.c", c_main(!fields.empty()));
  for (const std::vector<std::string>& form : source_forms) {
    SCOPED_TRACE(form.empty() ? "code page 437 source" : "ASCII source");
    std::vector<std::string> options = {"--lang=c"};
    options.insert(options.end(), form.begin(), form.end());
    if (!generate(folder.path(), c, options)) return;
    std::vector<std::string> outputs = compile_and_run_c(folder.path(), {"main.c", "console.c"});
    ASSERT_EQ(outputs.size(), std::size(c_compilers));
    for (const std::string& output : outputs) {
      std::size_t grid_size = screen_rows * (screen_columns + 1);
      cell_grid cells;
      for (int row = 0; row < screen_rows; ++row) cells.push_back(output.substr(row * (screen_columns + 1), screen_columns));
      EXPECT_EQ(cells, drawn_cells(c));
      EXPECT_EQ(parse_fields(output.substr(std::min(grid_size, output.size()))), fields);
    }
  }
}

// ---- Cases -----------------------------------------------------------------

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + " of the screen\r\n";
  return text;
}

// Every byte from 0x20 to 0xFF but 0x7F (a control byte, drawn in the
// control_bytes case), 80 a row.
std::string every_printable_byte() {
  std::string text;
  int in_row = 0;
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;
    text += static_cast<char>(byte);
    if (++in_row % 80 == 0) text += "\r\n";
  }
  return text + "\r\n";
}

// Every byte from 0x01 to 0x1F that a row can hold (not the tab, line feed,
// carriage return or Ctrl-Z that reading acts on), each between digits, and
// 0x7F.
std::string every_control_byte() {
  std::string text;
  for (int byte = 0x01; byte < 0x20; ++byte) {
    if (!layout_can_hold(static_cast<unsigned char>(byte))) continue;
    text += static_cast<char>(byte);
    text += static_cast<char>('0' + byte % 10);
  }
  return text + "\x7F\r\n";
}

// A drawing of random rows that lean towards the bytes that need escaping,
// and an entry file that marks random runs on it.
paint_case random_case(const char* name, unsigned seed) {
  std::mt19937 random(seed);
  const std::string risky = "'\"\\?=/%{}*()#$";
  auto pick = [&](int limit) { return static_cast<int>(random() % limit); };
  std::string screen, entry;
  for (int row = 1; row <= screen_rows; ++row) {
    int length = row == screen_rows ? screen_columns : pick(screen_columns + 1);
    std::string text;
    for (int i = 0; i < length; ++i) {
      char byte = pick(3) == 0 ? risky[pick(static_cast<int>(risky.size()))] : static_cast<char>(0x20 + pick(0xE0));
      text += byte == 0x7F ? '~' : byte;
    }
    std::string marks = text;
    for (int run = pick(3); run > 0 && length > 0; --run) {
      int at = pick(length);
      for (int i = at; i < std::min(length, at + 1 + pick(10)); ++i) marks[i] = '_';
    }
    screen += text + "\r\n";
    entry += marks + "\r\n";
  }
  return {name, screen, entry, std::nullopt, std::nullopt};
}

std::vector<paint_case> paint_cases() {
  const fs::path examples = PANEL_EXAMPLES_DIR;
  std::string eighty;
  for (int i = 0; i < 8; ++i) eighty += "1234567890";
  return {
      {"example", read_file(examples / "form.scr"), read_file(examples / "form.ent"), {}, {}},
      {"example_without_entry", read_file(examples / "form.scr"), std::nullopt, {}, {}},
      // The new user's labels, with quotes, backslashes and trigraphs.
      {"quotes_backslashes_trigraphs",
       "Customer's name: \"____\"  It's 'quoted'\r\n"
       "Path: C:\\DOS\\ \\n \\\"  \\\\ end\\\r\n"
       "Who?\?= What?\?/ ??? ?\?( ?\?) ?\?! ?\?< ?\?> ?\?- ?\?'\r\n"
       "'\r\n\"\r\n\\\r\n",
       "Customer's name: \"____\"  It's 'quoted' XXXX\r\n"
       "Path: C:\\DOS\\ \\n \\\"  \\\\ end\\ 99\r\n",
       {}, {}},
      {"every_byte_from_0x20_to_0xff_but_0x7f", every_printable_byte(), std::nullopt, {}, {}},
      {"full_rows_and_row_25", numbered_lines(5) + eighty + "\r\n" + numbered_lines(18) + eighty + "\r\n",
       numbered_lines(24) + "row 25 marks\r\n", {}, {}},
      // A console acts on these; the compiled program must still write them.
      {"control_bytes", "bell\x07" "1 esc\x1B[2J home\x08\x0B\x0C\x7F" "9\r\n" + every_control_byte(),
       std::nullopt, {}, {}},
      {"entry_without_fields", "Name:\r\n", "Name:\r\n", {}, {}},
      // Box lines and accents as a UTF-8 editor saves them, and the same in
      // code page 437.
      {"utf8_box_and_accents",
       "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\r\n"
       "\xE2\x94\x82 Caf\xC3\xA9 M\xC3\xBCller \xC2\xA3 \xE2\x94\x82\r\n"
       "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D \xE2\x96\x91\xE2\x96\x88 \xCE\xB1\xC3\x9F\r\n",
       "\r\n\xE2\x94\x82 Caf\xC3\xA9 M\xC3\xBCller \xC2\xA3 \xE2\x94\x82 ___\r\n",
       "\xDA\xC4\xC4\xC4\xBF\r\n\xB3 Caf\x82 M\x81ller \x9C \xB3\r\n\xC8\xCD\xBC \xB0\xDB \xE0\xE1\r\n",
       "\r\n\xB3 Caf\x82 M\x81ller \x9C \xB3 ___\r\n"},
      random_case("random_1", 1),
      random_case("random_2", 2),
      random_case("random_3", 3),
  };
}

std::vector<paint_case> cases_without_control_bytes() {
  std::vector<paint_case> cases;
  for (const paint_case& c : paint_cases())
    if (!holds_control_bytes(drawn_cells(c))) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(cases, panel_generated_code, ::testing::ValuesIn(paint_cases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(cases, panel_painted_in_terminal, ::testing::ValuesIn(cases_without_control_bytes()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One program, several screens ------------------------------------------

// Two headers in one file, one header in two files, and a file that
// includes both and calls neither: linked into one program, warning-free.
TEST(panel_generated_c, headers_from_several_files_link_into_one_program) {
  scratch_folder folder;
  write_file(folder / "menu.scr", "Menu 'main'\r\n");
  write_file(folder / "menu.ent", "Menu 'main' ____\r\n");
  // A screen in a folder of its own, named after its base name.
  fs::create_directory(folder / "screens");
  write_file(folder / "screens/cust.scr", "\r\nCustomer \"C:\\\"\r\n");
  for (const char* name : {"menu", "screens/cust"})
    ASSERT_TRUE(run_tool(PANEL_PATH, {"generate", "--lang=c", name}, folder.path()));
  write_file(folder / "console.c", c_console_source);
  write_file(folder / "console.h", c_console_header);
  write_file(folder / "main.c",
             "#include \"console.h\"\n#include \"menu.h\"\n#include \"screens/cust.h\"\n"
             "void show_menu(void);\n"
             "int main(void) {\n"
             "  console_clear();\n"
             "  cust_screen();\n"
             "  show_menu();\n"
             "  console_show();\n"
             "  return menu_fields[0].width != 4;\n"
             "}\n");
  write_file(folder / "menu.c", "#include \"menu.h\"\nvoid show_menu(void);\nvoid show_menu(void) { menu_screen(); }\n");
  write_file(folder / "unused.c", "#include \"screens/cust.h\"\n#include \"menu.h\"\n#include \"screens/cust.h\"\n");
  std::vector<std::string> outputs = compile_and_run_c(folder.path(), {"main.c", "menu.c", "unused.c", "console.c"});
  ASSERT_EQ(outputs.size(), std::size(c_compilers));
  for (const std::string& output : outputs) {
    screen_rows_text rows = first_rows(output);
    EXPECT_EQ(rows[0], "Menu 'main'");
    EXPECT_EQ(rows[1], "Customer \"C:\\\"");
  }
}

}  // namespace

namespace {

// A name with Latin letters beyond ASCII: gcc and clang compile the C that
// panel generate writes for it and run it as drawn, so it is accepted; Free
// Pascal refuses what panelpas writes for it, and panel check says so of
// Pascal alone.
TEST(panel_generated_c, a_name_with_latin_letters_compiles_with_gcc_and_clang) {
  scratch_folder folder;
  const std::string name = "\xC3\xBCn\xC3\xAF" "code";  // ünïcode
  write_file(folder / (name + ".scr"), "  Name:\r\n");
  write_file(folder / (name + ".ent"), "  Name: ____\r\n");
  ASSERT_TRUE(run_tool(PANEL_PATH, {"generate", "--lang=c", name}, folder.path()));
  write_file(folder / "console.c", c_console_source);
  write_file(folder / "console.h", c_console_header);
  write_file(folder / "main.c",
             "#include <stdio.h>\n#include \"console.h\"\n#include \"" + name + ".h\"\n"
             "int main(void) {\n"
             "  console_clear();\n"
             "  " + name + "_screen();\n"
             "  console_show();\n"
             "  printf(\"%d %d %d\\n\", " + name + "_fields[0].width, " + name + "_fields[0].column, " +
                 name + "_fields[0].row);\n"
             "  return " + name + "_field_count != 1;\n"
             "}\n");
  for (const char* compiler : {"gcc", "clang"}) {
    SCOPED_TRACE(compiler);
    std::string path = find_program(compiler);
    ASSERT_FALSE(path.empty()) << compiler << " not found";
    fs::remove(folder / "main");
    ASSERT_TRUE(run_tool(path, {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "main.c",
                                "console.c", "-o", "main"},
                         folder.path()));
    std::string output;
    ASSERT_TRUE(run_tool("./main", {}, folder.path(), &output));
    EXPECT_EQ(first_rows(output)[0], "  Name:");
    EXPECT_NE(output.find("\n4 9 1\n"), std::string::npos) << output;
  }

  run_options here;
  here.directory = folder.path();
  here.capture_errors = true;
  run_result checked = run_program(PANEL_PATH, {"check", name}, here);
  EXPECT_EQ(checked.output,
            name + ".scr: warning: '" + name + "' holds '\xC3\xBC', which Free Pascal takes in no "
            "identifier, so the Pascal code does not compile (gcc and clang take it in the C code); "
            "give the files a name of ASCII letters, digits and underscores that does not start with "
            "a digit [name]\n");
  EXPECT_EQ(run_program(PANEL_PATH, {"check", "--dialect=c", name}, here).output, "");

  if (fpc().empty()) GTEST_SKIP() << "fpc is not installed";
  ASSERT_TRUE(run_tool(PANELPAS_PATH, {name}, folder.path()));
  write_file(folder / "main.pas", "program main;\n" + std::string(pascal_byte_head) + "{$I " + name +
                                       ".inc}\nbegin\n  " + name + "Screen;\nend.\n");
  EXPECT_NE(run_program(fpc(), {"-Mtp", "main.pas"}, here).exit_status, 0);
}

// A new user's first project: a screen typed in a UTF-8 editor on Windows
// (a byte-order mark, CR LF, box lines, accented letters, an apostrophe and
// a quote), with a panel.toml that makes panel generate's C and Pascal of
// it. panel check finds nothing to fear for those outputs, panel generate
// writes both, each compiles and paints the screen as drawn, and a second
// panel generate writes nothing.
TEST(first_project, check_agrees_generate_writes_both_and_they_paint_as_drawn) {
  const std::string bom = "\xEF\xBB\xBF";
  paint_case c{"first_project",
               bom +
                   "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80 Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\r\n"
                   "\xE2\x94\x82 Name's: \"\"    \xE2\x94\x82\r\n"
                   "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
                   "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
                   "\xE2\x94\x80\xE2\x94\x98\r\n",
               bom + "\r\n\xE2\x94\x82 Name's: ______\r\n",
               "\xDA\xC4\xC4 Caf\x82 \xC4\xC4\xBF\r\n"
               "\xB3 Name's: \"\"    \xB3\r\n"
               "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\r\n",
               "\r\n\xB3 Name's: ______\r\n"};
  scratch_folder folder;
  write_file(folder / "panel.toml", "outputs = [\"c\", \"pascal\"]\n");
  write_file(folder / "shot.scr", c.screen);
  write_file(folder / "shot.ent", *c.entry);
  run_options here;
  here.directory = folder.path();
  here.capture_errors = true;

  run_result checked = run_program(PANEL_PATH, {"check"}, here);
  EXPECT_EQ(checked.exit_status, 0) << checked.output << checked.errors;
  EXPECT_EQ(checked.output, "");
  // Judged for the classic generators instead, the same drawing has much to fear.
  run_result classic = run_program(PANEL_PATH, {"check", "--for=classic"}, here);
  EXPECT_EQ(classic.exit_status, 1);
  EXPECT_NE(classic.output.find("shot.scr:1:1: warning: the file is UTF-8"), std::string::npos) << classic.output;
  EXPECT_NE(classic.output.find("[pascal-quote]"), std::string::npos) << classic.output;

  run_result generated = run_program(PANEL_PATH, {"generate"}, here);
  ASSERT_EQ(generated.exit_status, 0) << generated.errors;
  EXPECT_EQ(generated.errors, "");
  ASSERT_TRUE(fs::exists(folder / "shot.h"));
  ASSERT_TRUE(fs::exists(folder / "shot.inc"));

  std::vector<data_field> fields = drawn_fields(c);
  ASSERT_EQ(fields.size(), 1u);
  write_file(folder / "console.c", c_console_source);
  write_file(folder / "console.h", c_console_header);
  write_file(folder / "main.c", c_main(true));
  std::vector<std::string> outputs = compile_and_run_c(folder.path(), {"main.c", "console.c"});
  ASSERT_EQ(outputs.size(), std::size(c_compilers));
  for (const std::string& output : outputs) {
    cell_grid cells;
    for (int row = 0; row < screen_rows; ++row)
      cells.push_back(output.substr(row * (screen_columns + 1), screen_columns));
    EXPECT_EQ(cells, drawn_cells(c));
    EXPECT_EQ(parse_fields(output.substr(std::min(output.size(), std::size_t(screen_rows * (screen_columns + 1))))),
              fields);
  }
  if (!fpc().empty()) {
    std::string output;
    ASSERT_TRUE(compile_pascal(folder.path(), pascal_program(pascal_byte_head, "  shotScreen;\n", true)));
    ASSERT_TRUE(run_tool("./main", {}, folder.path(), &output));
    EXPECT_EQ(cells_from_records(output), drawn_cells(c));
    EXPECT_EQ(parse_fields(read_file(folder / "fields.txt")), fields);
  }

  // Nothing changed: nothing is written, so nothing downstream is made again.
  const fs::file_time_type c_time = fs::last_write_time(folder / "shot.h");
  const fs::file_time_type pascal_time = fs::last_write_time(folder / "shot.inc");
  generated = run_program(PANEL_PATH, {"generate"}, here);
  EXPECT_EQ(generated.exit_status, 0) << generated.errors;
  EXPECT_EQ(fs::last_write_time(folder / "shot.h"), c_time);
  EXPECT_EQ(fs::last_write_time(folder / "shot.inc"), pascal_time);
}

// What no output can paint (a curly apostrophe, an em dash, a euro sign:
// characters a DOS screen does not have) is told by check and by generate
// alike, each at its character's column, and once.
TEST(first_project, characters_no_output_can_paint_are_told_alike_by_check_and_generate) {
  scratch_folder folder;
  write_file(folder / "panel.toml", "outputs = [\"c\", \"pascal\"]\n");
  write_file(folder / "shot.scr", "\xEF\xBB\xBFPrice \xE2\x82\xAC \xE2\x80\x94 that\xE2\x80\x99s it\r\n");
  run_options here;
  here.directory = folder.path();
  here.capture_errors = true;
  const std::string told =
      "shot.scr:1:7: {} '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS screen cannot "
      "show it; draw another character\n"
      "shot.scr:1:9: {} '\xE2\x80\x94' (U+2014) has no code page 437 form, so a DOS screen cannot "
      "show it; draw another character\n"
      "shot.scr:1:15: {} '\xE2\x80\x99' (U+2019) has no code page 437 form, so a DOS screen cannot "
      "show it; draw another character\n";
  auto as = [&](const std::string& level) {
    std::string text = told;
    for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, level + ":");
    return text;
  };
  run_result generated = run_program(PANEL_PATH, {"generate"}, here);
  EXPECT_EQ(generated.exit_status, 1);
  EXPECT_EQ(generated.errors, as("error"));
  EXPECT_FALSE(fs::exists(folder / "shot.h"));
  EXPECT_FALSE(fs::exists(folder / "shot.inc"));
  run_result checked = run_program(PANEL_PATH, {"check"}, here);
  EXPECT_EQ(checked.exit_status, 1) << checked.output;
  EXPECT_EQ(checked.output, "");
  EXPECT_EQ(checked.errors, as("error"));
}

}  // namespace
