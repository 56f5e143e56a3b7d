// The form runtime at work: the example form's --fields=form code and the
// runtime that panel runtime writes, compiled by Free Pascal (-Mtp), gcc
// (-std=c89) and g++ under -Werror, run through panel run in tmux, keys sent
// as a user types them, and what the host program wrote to a file compared
// byte for byte. Each compiler builds the program once; every case then
// runs it in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/scratch.h"
#include "testing/tmux.h"
#include "testing/tool_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The path is set between single quotes in the shell commands further down, so it must hold no
// single quote itself.
const std::string panel_path = PANEL_PATH;

// The example form with one more field, whose marks hold no mask
// character, and a project file that names the remarks field.
void draw_test_form(const fs::path& folder) {
  // The ASSERT macros below return from a function and so need a void one. They end this helper
  // alone, which is why the test that calls it must check HasFailure() before it goes on.
  const fs::path examples = PANEL_EXAMPLES_DIR;
  std::string screen = read_file(examples / "form.scr");
  std::string entry = read_file(examples / "form.ent");
  const std::string empty_row = "  \xBA                                                                          \xBA\r\n";
  // Row 13 of both files is the empty row after Remarks.
  std::size_t screen_row = screen.find(empty_row, screen.find("Remarks"));
  // The search starts at the label, so an empty row higher up is not taken. Without the label,
  // find starts at npos and gives npos again, which the assertions catch before replace could
  // throw.
  std::size_t entry_row = entry.find(empty_row, entry.find("Remarks"));
  ASSERT_NE(screen_row, std::string::npos);
  ASSERT_NE(entry_row, std::string::npos);
  std::string code_screen = "  \xBA  Code         :                                                          \xBA\r\n";
  // The marks start in column 21: two blanks, the frame in column 3, the label from column 6, the
  // colon in 19 and a blank in 20. The generated name "code" comes from the label, as panel.toml
  // names no field of row 13.
  std::string code_entry = "  \xBA  Code         : #####                                                    \xBA\r\n";
  screen.replace(screen_row, empty_row.size(), code_screen);
  entry.replace(entry_row, empty_row.size(), code_entry);
  write_file(folder / "form.scr", screen);
  write_file(folder / "form.ent", entry);
  // The key is "COLUMN,ROW", so it means the remarks field in row 12, one row above the added one.
  // The name given here replaces the one from the label, which is why the expected values say
  // "notes".
  write_file(folder / "panel.toml", "[screen.\"form\".fields]\n\"21,12\" = \"notes\"\n");
}

// The host programs: the initial values from initial.txt when there is
// one, then the form, then "accepted" and NAME=VALUE lines in values.txt,
// which appears whole.
const char c_host[] =
    "#include <stdio.h>\n"
    "#include <string.h>\n"
    "\n"
    "#include \"panelconio.h\"\n"
    "#include \"formdata.h\"\n"
    "\n"
    "int main(void) {\n"
    "  static char values[form_field_count][81];\n"
    "  int i, accepted;\n"
    "  FILE *file = fopen(\"initial.txt\", \"r\");\n"
    "  for (i = 0; file != NULL && i < form_field_count && fgets(values[i], sizeof values[i], file) != NULL; ++i)\n"
    "    values[i][strcspn(values[i], \"\\n\")] = '\\0';\n"
    "  if (file != NULL) fclose(file);\n"
    "  clrscr();\n"
    "  form_screen();\n"
    "  accepted = panel_form_edit(form_fields, form_field_count, values);\n"
    "  file = fopen(\"values.tmp\", \"w\");\n"
    "  if (file == NULL) return 2;\n"
    "  fprintf(file, \"%d\\n\", accepted);\n"
    "  for (i = 0; i < form_field_count; ++i) fprintf(file, \"%s=%s\\n\", form_fields[i].name, values[i]);\n"
    "  if (fclose(file) != 0 || rename(\"values.tmp\", \"values.txt\") != 0) return 2;\n"
    "  return 0;\n"
    "}\n";

// Reset runs with I/O checks off, so a missing initial.txt shows as a nonzero IOResult instead of
// ending the program. Accepted is written as 1 or 0, not as a Boolean, and the lines are laid out
// as in the C host, so that one expected text serves every compiler.
const char pascal_host[] =
    "program host;\n"
    "\n"
    "uses Crt, PanelForm;\n"
    "\n"
    "{$I formdata.inc}\n"
    "\n"
    "var\n"
    "  Values: array[1..formFieldCount] of string;\n"
    "  F: Text;\n"
    "  I: Integer;\n"
    "  Accepted: Boolean;\n"
    "\n"
    "begin\n"
    "  for I := 1 to formFieldCount do Values[I] := '';\n"
    "  Assign(F, 'initial.txt');\n"
    "  {$I-} Reset(F); {$I+}\n"
    "  if IOResult = 0 then\n"
    "  begin\n"
    "    I := 1;\n"
    "    while (I <= formFieldCount) and not Eof(F) do\n"
    "    begin\n"
    "      ReadLn(F, Values[I]);\n"
    "      Inc(I);\n"
    "    end;\n"
    "    Close(F);\n"
    "  end;\n"
    "  ClrScr;\n"
    "  formScreen;\n"
    "  Accepted := EditForm(formFields, Values);\n"
    "  Assign(F, 'values.tmp');\n"
    "  Rewrite(F);\n"
    "  if Accepted then WriteLn(F, 1) else WriteLn(F, 0);\n"
    "  for I := 1 to formFieldCount do WriteLn(F, formFields[I].Name, '=', Values[I]);\n"
    "  Close(F);\n"
    "  Rename(F, 'values.txt');\n"
    "end.\n";

// One parameter of the test below. Whatever the compiler, its arguments must leave a program
// called host in the build folder, because the test starts that name.
struct toolchain {
  // Becomes the last part of the test's name, where GoogleTest takes letters, digits and
  // underscores, hence gcc_c89 and gxx.
  const char* name;
  // Looked up with find_program; when it is not there, the test is skipped rather than failed.
  const char* compiler;
  const char* language;  // panel generate's and panel runtime's --lang
  std::vector<std::string> args;
  // GoogleTest finds this by argument-dependent lookup and prints the short name; without it a
  // parameter would show as a dump of its bytes.
  friend void PrintTo(const toolchain& t, std::ostream* os) { *os << t.name; }
};

// With -Sew Free Pascal stops on warnings too, as -Werror makes the C compilers do. It takes the
// program's name from host.pas and finds the PanelForm unit in the build folder by itself, while
// the C builds must list panelform.c and panelconio.c and name the program with -o.
const toolchain toolchains[] = {
    {"fpc", "fpc", "pascal", {"-Mtp", "-vew", "-Sew", "host.pas"}},
    {"gcc_c89", "gcc", "c", {"-std=c89", "-Wall", "-Wextra", "-Werror", "-o", "host", "host.c", "panelform.c",
                             "panelconio.c"}},
    {"gxx", "g++", "c", {"-x", "c++", "-Wall", "-Wextra", "-Werror", "-o", "host", "host.c", "panelform.c",
                         "panelconio.c"}},
};

// A run of the form: the initial values, then what the user types.
struct form_case {
  // Goes into the trace of each failure, so a case can be told from the others under the same
  // compiler.
  const char* what;
  std::vector<std::string> initial;  // initial.txt's lines; none: no file
  // Keys in turn: tmux key names, or with a leading '=' characters typed as they stand.
  std::vector<std::string> keys;
  // The values the host writes, after "accepted": the fields that are not
  // given are empty.
  int accepted;
  // The bytes are those of the file, in code page 437, while the keys are UTF-8: a typed \xC3\xBC
  // is expected back as \x81. When a name is given twice, the later value counts.
  std::vector<std::pair<const char*, std::string>> values;
};

// The order is that of the form data, since the hosts write their lines by index. A second field
// after the same label gets the suffix _2, as in zip_city_2. A field added to the drawing needs
// its name here at the same place.
const char* const field_names[] = {"customer_no", "date", "name", "street", "zip_city", "zip_city_2",
                                   "phone", "fax", "credit_limit", "terms", "notes", "code"};

// Builds the whole file a host should write. For the Esc case that is "0", then "customer_no=5",
// then the other eleven names with nothing after the equals sign.
std::string values_file(const form_case& c) {
  std::string text = std::to_string(c.accepted) + "\n";
  for (const char* name : field_names) {
    std::string value;
    for (const auto& [field, given] : c.values)
      if (std::string(field) == name) value = given;
    text += std::string(name) + "=" + value + "\n";
  }
  return text;
}

// The cases lean on field order and on moves that wrap. In the second, Up from the first field
// reaches code and Tab returns to customer_no; after the 7, ten Enters lead from field 1 to field
// 11, notes, and two more pass code and accept. In the third, deleting the x and inserting gives
// Müllers; two Lefts put the cursor on the r, so Backspace takes the e. Its date shows that a
// literal is kept in the value: 24/12/ less the 2, plus 9, is 24/19/.
const std::vector<form_case> form_cases = {
    {"letters refused in digits, a date's literals skipped, typing on past a field's end",
     {},
     {"=12ab3456", "=241226", "=M\xC3\xBCller", "F10"},
     1,
     {{"customer_no", "123456"}, {"date", "24/12/26"}, {"name", "M\x81ller"}}},
    {"Tab, Shift-Tab, Up, Down and Enter move between fields; Enter in the last accepts",
     {},
     {"Up", "=z/", "Tab", "=1", "Tab", "Tab", "=a", "Down", "=b", "Up", "=c", "BTab", "BTab", "=7", "Enter", "Enter",
      "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "=x", "Enter", "Enter"},
     1,
     {{"customer_no", "7"}, {"name", "c"}, {"street", "b"}, {"notes", "x"}, {"code", "z/"}}},
    {"Backspace over a literal, Home, End, Left, Right, Delete and Insert",
     {},
     {"Tab", "=2412", "BSpace", "=9", "Tab", "=Mxller", "Home", "Right", "DC", "IC", "=\xC3\xBC", "End", "=s",
      "Left", "Left", "BSpace", "F10"},
     1,
     {{"date", "24/19/"}, {"name", "M\x81llrs"}}},
    {"initial values are shown, kept and edited",
     {"42", "01/02/03", "Anna"},
     {"End", "=7", "Tab", "Tab", "End", "=-", "=Lena", "F10"},
     1,
     {{"customer_no", "427"}, {"date", "01/02/03"}, {"name", "Anna-Lena"}}},
    {"Esc cancels", {}, {"=5", "Escape"}, 0, {{"customer_no", "5"}}},
    {"digits and letters where the mask takes them, any character where it has no mask character",
     {},
     {"Enter", "Enter", "Enter", "Enter", "=9a1234", "=Berlin", "BTab", "BTab", "BTab", "BTab", "BTab", "BTab",
      "=#", "=-", "=1/", "Up", "Up", "Up", "=99999.99", "F10"},
     1,
     {{"zip_city", "91234"}, {"zip_city_2", "Berlin"}, {"code", "#-1/"}, {"credit_limit", "99999.99"}}},
};

class form_runtime : public ::testing::TestWithParam<toolchain> {};

// The build is the slow part and is shared by the cases. A wrong value is an EXPECT, so the next
// case still runs; a pane that does not start or a wait that runs out is an ASSERT and ends the
// test for this compiler.
TEST_P(form_runtime, fields_take_what_their_masks_allow) {
  const toolchain& tools = GetParam();
  std::string compiler = find_program(tools.compiler);
  std::string tmux = find_program("tmux");
  if (compiler.empty() || tmux.empty()) GTEST_SKIP() << tools.compiler << " or tmux is not installed";
  scratch_folder build;
  draw_test_form(build.path());
  // A failed assertion in draw_test_form returned from that function alone; without this check the
  // build would go on with no form files.
  if (HasFailure()) return;
  std::string language = tools.language;
  // The name must match what the host source includes, formdata.h or formdata.inc.
  std::string data = language == "c" ? "formdata.h" : "formdata.inc";
  ASSERT_TRUE(run_tool(panel_path, {"generate", "--lang=" + language, "--fields=form", "-o", data, "form"},
                       build.path()));
  // No -o is given, so the sources land in the current folder, beside the host that is compiled
  // with them.
  ASSERT_TRUE(run_tool(panel_path, {"runtime", "--lang=" + language}, build.path()));
  write_file(build / (language == "c" ? "host.c" : "host.pas"), language == "c" ? c_host : pascal_host);
  ASSERT_TRUE(run_tool(compiler, tools.args, build.path()));
  const fs::path host = build / "host";

  for (const form_case& c : form_cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case: a values.txt left by the one before would end the wait below
    // at once, and its initial.txt would fill the fields.
    scratch_folder run;
    // With no initial values the file is left out altogether, which also takes the hosts through
    // their branch for a file that cannot be opened.
    if (!c.initial.empty()) {
      std::string lines;
      for (const std::string& line : c.initial) lines += line + "\n";
      write_file(run / "initial.txt", lines);
    }
    // Declared after the folder, so it is destroyed before the folder its program runs in.
    tmux_pane pane(tmux);
    ASSERT_TRUE(pane.start(run.path(), 80, 26, "'" + panel_path + "' run '" + host.string() + "'"));
    // The user types once the form shows, the cursor in its first field.
    ASSERT_TRUE(wait_until([&] { return pane.cursor() == std::make_pair(21, 4); })) << pane.capture();
    for (const std::string& key : c.keys) {
      // The first character decides between typed text and a key name, so a key must not be empty.
      // "=7" types 7, while "Tab" is sent as the key.
      bool text = key.front() == '=';
      ASSERT_TRUE(pane.send_keys({text ? key.substr(1) : key}, text));
    }
    // The hosts close values.tmp and then rename it, so once this name exists its content is
    // complete and can be read without another wait.
    ASSERT_TRUE(wait_until([&] { return fs::exists(run / "values.txt"); })) << pane.capture();
    EXPECT_EQ(read_file(run / "values.txt"), values_file(c)) << pane.capture();
  }
}

// The generator puts the toolchain's name in place of an index, so one compiler can be picked with
// a test filter. The names must differ from each other.
INSTANTIATE_TEST_SUITE_P(compilers, form_runtime, ::testing::ValuesIn(toolchains),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The examples ----------------------------------------------------------

// examples/pascal/fieldentry.pas and examples/c/fieldentry.c, built as
// their comments and the README say, in the folder of the shipped form.
struct example_build {
  const char* name;
  const char* compiler;
  const char* language;
  // Goes between the language and --fields; empty for a plain build.
  std::vector<std::string> generate_options;
  std::vector<std::string> args;
  // Run from the scratch folder, hence the leading "./"; it has to agree with the name the
  // compiler gives its output.
  const char* program;
  friend void PrintTo(const example_build& e, std::ostream* os) { *os << e.name; }
};

// Must stand before example_builds, whose initializer reads it: objects in one source file are
// initialized in the order they are defined.
const std::string examples_dir = PANEL_EXAMPLES_DIR;

// The sources stay in the examples folder while the generated files lie in the scratch folder,
// where the compiler runs. So -I. lets the C source find its headers, and -FE. puts the Pascal
// program in the scratch folder.
const example_build example_builds[] = {
    {"pascal", "fpc", "pascal", {}, {"-Mtp", "-FE.", examples_dir + "/pascal/fieldentry.pas"}, "./fieldentry"},
    {"c", "gcc", "c", {}, {"-std=c89", "-Wall", "-Wextra", "-Werror", "-I.", "-o", "fieldentry_c",
                          examples_dir + "/c/fieldentry.c", "panelform.c", "panelconio.c"}, "./fieldentry_c"},
    // clang takes the C under -Werror once it is plain ASCII.
    {"c_ascii_clang", "clang", "c", {"--ascii"},
     {"-std=c89", "-Wall", "-Wextra", "-Werror", "-I.", "-o", "fieldentry_c", examples_dir + "/c/fieldentry.c",
      "panelform.c", "panelconio.c"}, "./fieldentry_c"},
};

class example : public ::testing::TestWithParam<example_build> {};

// Unlike the test above, this one uses the drawing unchanged and judges the text left on the
// terminal, as the examples print the values instead of writing a file.
TEST_P(example, takes_the_form_and_prints_what_was_entered) {
  const example_build& e = GetParam();
  std::string compiler = find_program(e.compiler);
  std::string tmux = find_program("tmux");
  if (compiler.empty() || tmux.empty()) GTEST_SKIP() << e.compiler << " or tmux is not installed";
  scratch_folder folder;
  for (const char* name : {"form.scr", "form.ent"}) write_file(folder / name, read_file(examples_dir + "/" + name));
  std::string language = e.language;
  std::vector<std::string> generate = {"generate", "--lang=" + language, "--fields=form", "-o",
                                       language == "c" ? "formdata.h" : "formdata.inc", "form"};
  // Position 2 is just after "generate" and the language: with --ascii the command becomes
  // generate --lang=c --ascii --fields=form and so on, and the drawing's name stays last.
  generate.insert(generate.begin() + 2, e.generate_options.begin(), e.generate_options.end());
  ASSERT_TRUE(run_tool(panel_path, generate, folder.path()));
  ASSERT_TRUE(run_tool(panel_path, {"runtime", "--lang=" + language}, folder.path()));
  ASSERT_TRUE(run_tool(compiler, e.args, folder.path()));

  tmux_pane pane(tmux);
  // The echo shows both that the program has ended and how. The command itself holds "status $?",
  // so a shell that shows it cannot satisfy the wait for "status 0".
  ASSERT_TRUE(pane.start(folder.path(), 80, 30, "'" + panel_path + "' run " + e.program + "; echo status $?"));
  ASSERT_TRUE(wait_until([&] { return pane.cursor() == std::make_pair(21, 4); })) << pane.capture();
  // The mask refuses the x, so 42 is what must show and be printed.
  ASSERT_TRUE(pane.send_keys({"4x2"}, true));
  ASSERT_TRUE(pane.send_keys({"Tab", "Tab"}));
  ASSERT_TRUE(pane.send_keys({"M\xC3\xBCller"}, true));
  ASSERT_TRUE(pane.send_keys({"F10"}));
  ASSERT_TRUE(wait_until([&] { return pane.capture().find("status 0") != std::string::npos; })) << pane.capture();
  std::vector<std::string> rows;
  std::string shown = pane.capture();
  // Cuts the screen at its line feeds, leaving them out; text after the last line feed would not
  // become a row.
  for (std::size_t at = 0, end; (end = shown.find('\n', at)) != std::string::npos; at = end + 1)
    rows.push_back(shown.substr(at, end - at));
  // Row 27 is the highest index read below, so fewer than 28 rows must stop the test here.
  ASSERT_GE(rows.size(), 28u) << shown;
  // Index 3 is screen row 4, where the cursor started. The frame, \xBA in the drawing, reaches the
  // terminal as the three UTF-8 bytes of the double line.
  EXPECT_TRUE(rows[3].starts_with("  \xE2\x95\x91  Customer no. : 42   ")) << shown;
  // The eleven fields of the shipped form take rows 16 to 26, with values from column 14 on. The
  // last is "remarks", its name from the label, as this folder was given no panel.toml, and the
  // status follows directly.
  EXPECT_EQ(rows[16], "customer_no  42");
  EXPECT_EQ(rows[17], "date");
  EXPECT_EQ(rows[18], "name         M\xC3\xBCller");
  EXPECT_EQ(rows[26], "remarks");
  EXPECT_EQ(rows[27], "status 0");
}

INSTANTIATE_TEST_SUITE_P(examples, example, ::testing::ValuesIn(example_builds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
