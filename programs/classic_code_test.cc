// Compiles what panelpas and panelc write with real compilers, runs it, and
// checks that it paints the screen that was drawn: the Pascal in a real
// terminal (tmux), the C against a stand-in for the two console calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/cp437.h"
#include "testing/grid_from.h"
#include "testing/painted_screen.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"
#include "testing/tmux.h"
#include "testing/tool_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Runs the generator under test with `args` in `folder`; it must succeed.
bool run_generator(const char* generator, const std::vector<std::string>& args, const fs::path& folder) {
  run_options options;
  options.directory = folder;
  run_result result = run_under_test(generator, args, options);
  EXPECT_EQ(result.exit_status, 0) << generator << " failed:\n" << result.output;
  return result.exit_status == 0;
}

// Draws `screen` (and `entry`) as shot.scr and shot.ent and generates from
// them with `generator`.
bool generate(const fs::path& folder, const char* generator, const std::string& screen,
              const std::optional<std::string>& entry) {
  write_file(folder / "shot.scr", screen);
  if (entry) write_file(folder / "shot.ent", *entry);
  return run_generator(generator, {"shot"}, folder);
}

// ---- Pascal: Free Pascal's crt unit in a tmux pane -------------------------

const char pascal_main[] =
    "program main;\n"
    "uses crt;\n"
    "{$I shot.inc}\n"
    "begin\n"
    "  ClrScr;\n"
    "  shotScreen;\n"
    "end.\n";

#ifdef PANEL_RUN_PATH
const std::string panel_path = PANEL_RUN_PATH;
#else
const std::string panel_path;  // panel is not built
#endif

// tmux, where both it and panel are there to run programs in a terminal, or
// an empty string.
std::string terminal_tmux() { return panel_path.empty() ? "" : find_program("tmux"); }

// Runs ./main in a tmux pane and returns what the pane shows.
std::optional<std::string> paint_in_terminal(const std::string& tmux, const fs::path& folder) {
  return testing_support::paint_in_terminal(tmux, panel_path, folder, "./main");
}

// What the Pascal that panelpas writes for `screen` shows in a terminal.
std::optional<screen_rows_text> painted_by_pascal(const std::string& screen,
                                                  const std::optional<std::string>& entry) {
  std::string fpc = find_program("fpc");
  std::string tmux = terminal_tmux();
  if (fpc.empty() || tmux.empty()) return std::nullopt;
  scratch_folder folder;
  if (!generate(folder.path(), PANELPAS_PATH, screen, entry)) return screen_rows_text{};
  write_file(folder / "main.pas", pascal_main);
  if (!run_tool(fpc, {"-Mtp", "-vew", "main.pas"}, folder.path())) return screen_rows_text{};
  std::optional<std::string> pane = paint_in_terminal(tmux, folder.path());
  EXPECT_TRUE(pane.has_value()) << "the program did not finish painting in tmux";
  return first_rows(pane.value_or(""));
}

// ---- C: gcc and g++ against a stand-in for gotoxy and cputs ----------------

// The classic header declares nothing, so the console comes first.
const std::string c_main = c_console("static ") +
                           "\n"
                           "#include \"shot.h\"\n"
                           "\n"
                           "int main(void) {\n"
                           "  console_clear();\n"
                           "  shot_screen();\n"
                           "  console_show();\n"
                           "  return 0;\n"
                           "}\n";

// What the C that panelc writes for `screen` paints, once per compiler.
std::vector<screen_rows_text> painted_by_c(const std::string& screen,
                                           const std::optional<std::string>& entry) {
  scratch_folder folder;
  std::vector<screen_rows_text> paintings;
  if (!generate(folder.path(), PANELC_PATH, screen, entry)) return paintings;
  write_file(folder / "main.c", c_main);
  for (const std::string& painted : compile_and_run_c(folder.path(), {"main.c"}))
    paintings.push_back(first_rows(painted));
  return paintings;
}

// ---- Cases -----------------------------------------------------------------

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + " of the screen\r\n";
  return text;
}

struct paint_case {
  const char* name;
  std::string screen;
  std::optional<std::string> entry;
  friend void PrintTo(const paint_case& c, std::ostream* os) { *os << c.name; }
};

std::vector<paint_case> paint_cases() {
  const fs::path examples = PANEL_EXAMPLES_DIR;
  const std::string digits = "1234567890";
  std::string eighty;
  for (int i = 0; i < 8; ++i) eighty += digits;
  return {
      {"example", read_file(examples / "form.scr"), read_file(examples / "form.ent")},
      {"example_without_entry", read_file(examples / "form.scr"), std::nullopt},
      {"leading_blanks_and_tabs", "   three\r\n\tone tab\r\nab\tcd\tef\r\n        eight\r\n\t\t\tx\r\n",
       "   three  ____\r\n"},
      {"trailing_blanks", "label:   \r\n      both sides      \r\n     \r\nend", std::nullopt},
      {"lines_of_79_80_81", eighty.substr(0, 79) + "\r\n" + eighty + "\r\n" + eighty + "Z\r\nafter\r\n",
       std::nullopt},
      {"full_row_25", numbered_lines(24) + eighty + "\r\n", numbered_lines(24) + "row 25 marks\r\n"},
      {"more_than_25_lines", numbered_lines(30), std::nullopt},
      {"row_25_of_a_wrapped_long_line", numbered_lines(24) + eighty + eighty + "\r\n", std::nullopt},
      {"punctuation", "{ not a comment } (* nor this *) /* nor this */ 100% ;:,.<>?!@#$^&*-_=+[]|~`\r\n",
       std::nullopt},
      {"code_page_437", " \x82t\x82 \x81" "ber \x9B \xB0\xB1\xB2\xDB \xC4\xC4\xB4 \xE1\xE6\xF8\r\n",
       std::nullopt},
  };
}

class generated_code : public ::testing::TestWithParam<paint_case> {};

TEST_P(generated_code, pascal_paints_the_drawn_screen) {
  std::optional<screen_rows_text> painted = painted_by_pascal(GetParam().screen, GetParam().entry);
  if (!painted) GTEST_SKIP() << "fpc, tmux or panel is missing";
  if (HasFailure()) return;
  expect_same_screen(*painted, as_utf8(drawn_rows(GetParam().screen)));
}

TEST_P(generated_code, c_paints_the_drawn_screen) {
  std::vector<screen_rows_text> paintings = painted_by_c(GetParam().screen, GetParam().entry);
  ASSERT_EQ(paintings.size(), std::size(c_compilers));
  for (const screen_rows_text& painted : paintings) expect_same_screen(painted, drawn_rows(GetParam().screen));
}

INSTANTIATE_TEST_SUITE_P(cases, generated_code, ::testing::ValuesIn(paint_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The README's advice: the user writes the quotes of the target language.

TEST(quoting_advice, doubled_apostrophe_shows_one_in_pascal) {
  std::optional<screen_rows_text> painted = painted_by_pascal("It''s done.\r\n", std::nullopt);
  if (!painted) GTEST_SKIP() << "fpc, tmux or panel is missing";
  if (HasFailure()) return;
  EXPECT_EQ((*painted)[0], "It's done.");
}

TEST(quoting_advice, escaped_quote_and_backslash_show_in_c) {
  for (const screen_rows_text& painted : painted_by_c("Say \\\"hi\\\" in C:\\\\DOS\r\n", std::nullopt))
    EXPECT_EQ(painted[0], "Say \"hi\" in C:\\DOS");
}

// ---- The example host programs ---------------------------------------------

// examples/pascal and examples/c, built as their comments and the README say,
// in a folder where the classic generators have just written form.inc and
// form.h. The examples of the form runtime have tests of their own
// (form_entry_test).
struct host_program {
  const char* name;
  std::string generator;
  std::vector<std::string> generate_args;
  const char* compiler;
  std::vector<std::string> build_args;
  const char* binary;
  bool under_test = false;  // a generator that this test target tests, else a tool
  friend void PrintTo(const host_program& h, std::ostream* os) { *os << h.name; }
};

std::vector<host_program> host_programs() {
  const std::string examples = PANEL_EXAMPLES_DIR;
  const std::vector<std::string> c_flags = {"-std=c99", "-Wall", "-Wextra", "-Werror", "-I.", "-o"};
  auto c_build = [&](const char* binary, const std::string& source) {
    std::vector<std::string> args = c_flags;
    args.insert(args.end(), {binary, examples + "/c/" + source, examples + "/c/conio.c"});
    return args;
  };
  return {
      // The classic generators' output, the fields copied by hand.
      {"pascal", PANELPAS_PATH, {"form"}, "fpc", {"-Mtp", "-FE.", examples + "/pascal/formentry.pas"},
       "./formentry", true},
      {"c", PANELC_PATH, {"form"}, "gcc", c_build("formentry_c", "formentry.c"), "./formentry_c", true},
  };
}

class host : public ::testing::TestWithParam<host_program> {};

// The form's rows as the pane shows them, `typed` written at (column, row).
screen_rows_text form_with(const std::string& screen, int column, int row, const std::string& typed) {
  screen_rows_text rows = drawn_rows(screen);
  rows[row - 1].replace(column - 1, typed.size(), typed);
  return as_utf8(rows);
}

TEST_P(host, paints_the_form_and_reads_each_field_through_panel_run) {
  const host_program& program = GetParam();
  std::string compiler = find_program(program.compiler);
  std::string tmux = terminal_tmux();
  if (compiler.empty() || tmux.empty()) GTEST_SKIP() << program.compiler << ", tmux or panel is missing";
  scratch_folder folder;
  const fs::path examples = PANEL_EXAMPLES_DIR;
  const std::string screen = read_file(examples / "form.scr");
  write_file(folder / "form.scr", screen);
  write_file(folder / "form.ent", read_file(examples / "form.ent"));
  ASSERT_TRUE(program.under_test ? run_generator(program.generator.c_str(), program.generate_args, folder.path())
                                 : run_tool(program.generator, program.generate_args, folder.path()));
  ASSERT_TRUE(run_tool(compiler, program.build_args, folder.path()));

  tmux_pane pane(tmux);
  ASSERT_TRUE(pane.start(folder.path(), 80, 26,
                         "'" + panel_path + "' run " + program.binary + "; echo $? > status"));
  // The form, and the cursor at the start of the first field, (21,4).
  auto shows = [&](const screen_rows_text& rows, std::pair<int, int> cursor) {
    return wait_until([&] { return first_rows(pane.capture()) == rows && pane.cursor() == cursor; });
  };
  EXPECT_TRUE(shows(as_utf8(drawn_rows(screen)), {21, 4})) << pane.capture();
  // The first keystroke shows in the first field, the cursor still in it.
  ASSERT_TRUE(pane.send_keys({"4"}, true));
  EXPECT_TRUE(shows(form_with(screen, 21, 4, "4"), {22, 4})) << pane.capture();

  // Then through every field to the end, typing into each once the cursor
  // stands in it, as a person does: a line read from the terminal echoes
  // what is typed wherever the cursor is, so a name typed ahead would land
  // before the program has moved to its field. The name has a letter of code
  // page 437's upper half.
  std::vector<data_field> fields = fields_from(screen, read_file(examples / "form.ent"));
  ASSERT_EQ(fields.size(), 11u);
  ASSERT_TRUE(pane.send_keys({"Enter"}));
  for (std::size_t i = 1; i < fields.size(); ++i) {
    std::pair<int, int> field_start{fields[i].column, fields[i].row};
    ASSERT_TRUE(wait_until([&] { return pane.cursor() == field_start; }))
        << "field " << i + 1 << "\n" << pane.capture();
    if (i == 2) {
      ASSERT_TRUE(pane.send_keys({"Müller"}, true));
    }
    ASSERT_TRUE(pane.send_keys({"Enter"}));
  }
  ASSERT_TRUE(wait_until([&] { return fs::exists(folder / "status") && fs::file_size(folder / "status") > 0; }))
      << pane.capture();
  EXPECT_EQ(read_file(folder / "status"), "0\n");
  screen_rows_text rows = first_rows(pane.capture());
  const std::string name_row = "  ║  Name         : Müller ";
  EXPECT_EQ(rows[5].substr(0, name_row.size()), name_row);
  EXPECT_EQ(rows[17], "Customer 4, Müller, entered.");
}

INSTANTIATE_TEST_SUITE_P(examples, host, ::testing::ValuesIn(host_programs()),
                         [](const auto& info) { return std::string(info.param.name); });

// What the README says of clang and the classic header: it takes the code
// page 437 bytes for broken UTF-8, an error under -Werror.
TEST(host_programs, clang_rejects_the_classic_header_under_werror) {
  std::string clang = find_program("clang");
  if (clang.empty()) GTEST_SKIP() << "clang is not installed";
  scratch_folder folder;
  const fs::path examples = PANEL_EXAMPLES_DIR;
  write_file(folder / "form.scr", read_file(examples / "form.scr"));
  ASSERT_TRUE(run_generator(PANELC_PATH, {"form"}, folder.path()));
  run_options options;
  options.directory = folder.path();
  run_result compiled = run_program(
      "/bin/sh", {"-c", "'" + clang + "' -std=c99 -Werror -I. -o formentry_c '" + examples.string() +
                            "/c/formentry.c' '" + examples.string() + "/c/conio.c' 2>&1"},
      options);
  EXPECT_NE(compiled.exit_status, 0);
  EXPECT_NE(compiled.output.find("error: illegal character encoding in string literal "
                                 "[-Werror,-Winvalid-source-encoding]"),
            std::string::npos)
      << compiled.output;
}

}  // namespace
