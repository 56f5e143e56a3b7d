// Runs the built `panel show` and `panel check` in a scratch folder, as a
// user would, on the drawings that go wrong without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/scratch.h"
#include "testing/tmux.h"

namespace {

using testing_support::read_file;
using testing_support::run_options;
using testing_support::run_program;
using testing_support::run_result;
using testing_support::scratch_folder;
using testing_support::write_file;

class drawing : public ::testing::Test {
 protected:
  run_result panel(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}) {
    run_options options;
    options.directory = folder_.path();
    options.environment = environment;
    return run_program(PANEL_PATH, args, options);
  }
  void draw(const std::string& name, const std::string& bytes) { write_file(folder_ / name, bytes); }
  void copy_example() {
    for (const char* name : {"form.scr", "form.ent"})
      draw(name, read_file(std::string(PANEL_EXAMPLES_DIR) + "/" + name));
  }

  scratch_folder folder_;
};

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The field lines of the generated Pascal, in the words of the picture's list.
std::string fields_of_generated(const std::string& pascal) {
  const std::string words = "-column data field at (";
  std::string list;
  for (std::size_t at = pascal.find(words); at != std::string::npos; at = pascal.find(words, at + 1)) {
    std::size_t start = pascal.find_last_of(' ', at) + 1;
    list += pascal.substr(start, pascal.find(')', at) + 1 - start) + "\n";
  }
  return list;
}

TEST_F(drawing, show_draws_the_example_and_lists_its_fields_as_the_generators_do) {
  copy_example();
  run_result shown = panel({"show", "form.scr"});
  EXPECT_EQ(shown.exit_status, 0);
  EXPECT_EQ(panel({"show", "form"}).output, shown.output);
  EXPECT_EQ(shown.output.rfind("form.scr\n   ....+....1", 0), 0u) << shown.output;
  EXPECT_NE(shown.output.find(" 2│  ║                              CUSTOMER ENTRY     "),
            std::string::npos)
      << shown.output;
  std::size_t heading = shown.output.find("\ndata fields (form.ent)\n");
  ASSERT_NE(heading, std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find(" 4│                    999999                         99/99/99  "),
            heading);
  std::string list = fields_of_generated(read_file(std::string(PANEL_EXAMPLES_DIR) + "/form.inc"));
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(shown.output.ends_with("....8\n" + list)) << shown.output;
  // Not a terminal: no color, unless asked for.
  EXPECT_EQ(shown.output.find('\x1b'), std::string::npos);
  EXPECT_NE(panel({"show", "--color=always", "form"}, {"NO_COLOR=1"}).output.find("\x1b[0;7m"),
            std::string::npos);
}

TEST_F(drawing, the_readme_shows_the_real_picture_of_the_example) {
  copy_example();
  std::string readme = read_file(PANEL_README);
  const std::string opening = "(`cd build/example && ../panel show form`):\n\n```\n";
  std::size_t start = readme.find(opening);
  ASSERT_NE(start, std::string::npos);
  start += opening.size();
  EXPECT_EQ(readme.substr(start, readme.find("```\n", start) - start), panel({"show", "form"}).output);
}

// On a terminal the fields are highlighted (reverse video) and control
// bytes shown in red, unless NO_COLOR is set.
TEST_F(drawing, show_colors_on_a_terminal_unless_no_color) {
  std::string tmux = testing_support::find_program("tmux");
  if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
  draw("form.scr", crlf_lines({"  Name: \x01"}));
  draw("form.ent", crlf_lines({"  Name: \x01 ____"}));
  for (bool no_color : {false, true}) {
    // A server of its own for each run: the last one may still be going away.
    testing_support::tmux_pane pane(tmux,
                                    testing_support::tmux_server_name() + (no_color ? "n" : "c"));
    std::string command = std::string(no_color ? "NO_COLOR=1 " : "") + PANEL_PATH +
                          " show --ignore=control-byte form; " +
                          testing_support::end_marker_command(70);
    ASSERT_TRUE(pane.start(folder_.path(), 100, 72, command));
    ASSERT_TRUE(pane.wait_for_end_marker(70)) << pane.capture();
    std::string shown = pane.tmux({"capture-pane", "-p", "-e", "-t", "test"}).output;
    SCOPED_TRACE(shown);
    std::size_t row = shown.find(" 1│  Name: ");
    ASSERT_NE(row, std::string::npos);
    std::string line = shown.substr(row, shown.find('\n', row) - row);
    EXPECT_EQ(line.find("\x1b[7m") != std::string::npos, !no_color);
    EXPECT_EQ(line.find("\x1b[31m") != std::string::npos, !no_color);
  }
}

TEST_F(drawing, check_names_each_problem_at_its_place) {
  std::string box = "\xE2\x94\x8C" + std::string(3 * 78, '\0') + "\xE2\x94\x90";
  for (int i = 0; i < 78; ++i) box.replace(3 + 3 * i, 3, "\xE2\x94\x80");
  draw("utf.scr", crlf_lines({box, "next"}));
  draw("long.scr", crlf_lines({std::string(81, '-'), "  Name:"}));
  draw("quote.scr", crlf_lines({"  Customer's name:"}));
  std::filesystem::create_directory(folder_ / "screens");
  draw("screens/cust.scr", crlf_lines({"  Name:"}));
  draw("full.scr", std::string(24, '\n') + std::string(80, '='));
  draw("shifted.scr", crlf_lines({"  Name:"}));
  draw("shifted.ent", crlf_lines({"   Name: ____"}));
  run_result result =
      panel({"check", "utf", "long.scr", "quote", "screens/cust", "full", "shifted"});
  EXPECT_EQ(result.exit_status, 1);
  std::vector<std::string> starts = {
      "utf.scr:1:1: warning: the file is UTF-8 ('┌' is 3 bytes)",
      "long.scr:1:81: warning: line is longer than 80 columns: from here it wraps onto row 2",
      "quote.scr:1:11: warning: this apostrophe ends the Pascal string",
      "screens/cust.scr: warning: 'screens/cust' followed by 'Screen' or '_screen' is not a "
      "Pascal or C identifier",
      "full.scr:25:80: warning: row 25 reaches column 80",
      "shifted.ent:1:4: warning: data field of 5 columns at (4,1) covers 'a'"};
  std::size_t at = 0;
  for (const std::string& start : starts) {
    at = result.output.find(start, at);
    ASSERT_NE(at, std::string::npos) << start << "\n" << result.output;
  }
  EXPECT_NE(result.output.find("utf.scr:1:1: warning: the file is UTF-8 ('┌' is 3 bytes), but "
                               "the programs read code page 437 and count every byte as a "
                               "column; convert it with iconv -f UTF-8 -t CP437 [utf8]\n"),
            std::string::npos);
  EXPECT_NE(result.output.find("utf.scr:1:81: warning: line is longer"), std::string::npos);
}

TEST_F(drawing, exit_statuses_of_check_and_show) {
  draw("clean.scr", crlf_lines({"  Name:"}));
  draw("clean.ent", crlf_lines({"  Name: ____"}));
  draw("noted.scr", crlf_lines({"  It''s"}));
  draw("warned.scr", crlf_lines({"  It's"}));
  struct expectation {
    std::vector<std::string> args;
    int status;
    bool any_output;
  };
  for (const expectation& e : std::vector<expectation>{
           {{"check", "clean"}, 0, false},
           {{"check", "noted"}, 0, true},
           {{"check", "warned"}, 1, true},
           {{"check", "--dialect=c", "warned"}, 0, false},
           {{"check", "--ignore=pascal-quote,utf8", "warned"}, 0, false},
           // --ignore takes one list; the names after it are drawings.
           {{"check", "--ignore=pascal-quote", "clean", "warned"}, 0, false},
           {{"check", "--ignore", "pascal-quote", "clean", "warned"}, 0, false},
           {{"check", "--ignore=pascal-quote", "--ignore=utf8", "clean", "warned"}, 0, false},
           {{"check", "clean", "warned"}, 1, true},
           {{"check", "missing"}, 2, false},
           {{"check", "warned", "missing"}, 2, true},
           {{"check", "--ignore=apostrophe", "warned"}, 2, false},
           {{"check", "--dialect=java", "warned"}, 2, false},
           {{"check"}, 2, false},
           {{"show", "warned"}, 0, true},
           {{"show", "missing"}, 2, false},
           {{"show", "--color=sometimes", "warned"}, 2, false},
           {{"show"}, 2, false},
       }) {
    std::string line;
    for (const std::string& arg : e.args) line += " " + arg;
    run_result result = panel(e.args);
    EXPECT_EQ(result.exit_status, e.status) << line;
    EXPECT_EQ(!result.output.empty(), e.any_output) << line << "\n" << result.output;
  }
}

TEST_F(drawing, a_screen_that_cannot_be_opened_is_named) {
  std::filesystem::create_directory(folder_ / "folder.scr");
  run_result result = panel({"check", "folder"});
  EXPECT_EQ(result.exit_status, 2);
  // Messages go to standard error; standard output stays empty.
  EXPECT_EQ(result.output, "");
}

TEST_F(drawing, output_that_cannot_be_written_is_a_failure) {
  draw("warned.scr", crlf_lines({"  It's"}));
  for (const char* command : {"show", "check"}) {
    run_options options;
    options.directory = folder_.path();
    options.stdout_path = "/dev/full";
    EXPECT_EQ(run_program(PANEL_PATH, {command, "warned"}, options).exit_status, 2) << command;
  }
}

// The example of each check in the manual page, run for real: its drawing,
// the names given, and the finding that panel check writes first.
struct check_example {
  const char* check;
  std::string screen;
  std::string entry;  // empty: no entry file
  std::string finding;
  std::string name = "form";
};

std::vector<check_example> manual_examples() {
  std::string blank_24;
  for (int i = 0; i < 24; ++i) blank_24 += "\r\n";
  return {
      {"long-line", std::string(81, '-') + "\r\n", "",
       "form.scr:1:81: warning: line is longer than 80 columns: from here it wraps onto row 2 and "
       "every later line lands one row lower; break or shorten the line [long-line]"},
      {"past-row-25", blank_24 + "\r\nF1 Help\r\n", "",
       "form.scr:26:1: warning: text after the 25th row is never read: a screen has 25 rows; "
       "remove it or move it onto the screen [past-row-25]"},
      {"after-ctrl-z", "Name:\r\n\x1a\r\nAge:\r\n", "",
       "form.scr:2:1: warning: this Ctrl-Z ends the file, so the text after it is never read; "
       "remove the Ctrl-Z [after-ctrl-z]"},
      {"zero-byte", std::string("Name:\0Age:\r\n", 12), "",
       "form.scr:1:6: warning: a zero byte ends the text of row 1 here: nothing after it on the "
       "row is shown; put a blank here [zero-byte]"},
      {"utf8", "┌──┐\r\n", "",
       "form.scr:1:1: warning: the file is UTF-8 ('┌' is 3 bytes), but the programs read code "
       "page 437 and count every byte as a column; convert it with iconv -f UTF-8 -t CP437 "
       "[utf8]"},
      {"control-byte", "Name:\x1b\r\n", "",
       "form.scr:1:6: warning: control byte 0x1B is written as it stands, and a console acts on "
       "it instead of showing it; draw a printable character here [control-byte]"},
      {"pascal-quote", "  Customer's name:\r\n", "",
       "form.scr:1:11: warning: this apostrophe ends the Pascal string, so Write('...') does not "
       "compile; draw '' where the screen shows one [pascal-quote]"},
      {"pascal-shift", "  Customer''s name:\r\n", "",
       "form.scr:1:11: note: '' shows as one apostrophe in Pascal, so the rest of row 1 is "
       "painted one column left of where it is drawn and fields right of it are listed one "
       "column off [pascal-shift]"},
      {"c-quote", "  Say \"cheese\"\r\n", "",
       "form.scr:1:7: warning: this double quote ends the C string, so cputs(\"...\") does not "
       "compile; draw \\\" where the screen shows one [c-quote]"},
      {"c-shift", "  Path: C:\\\\DOS\r\n", "",
       "form.scr:1:11: note: \\\\ shows as one \\ in C, so the rest of row 1 is painted one "
       "column left of where it is drawn and fields right of it are listed one column off "
       "[c-shift]"},
      {"c-trigraph", "  Really??" "!\r\n", "",
       "form.scr:1:9: warning: '??" "!' is a trigraph, which a C compiler in standard mode "
       "replaces by one character; keep the two '?' apart [c-trigraph]"},
      {"bottom-right", blank_24 + std::string(80, '=') + "\r\n", "",
       "form.scr:25:80: warning: row 25 reaches column 80: writing its last cell scrolls an 80 "
       "by 25 console up one line; leave column 80 of row 25 empty [bottom-right]"},
      {"name", "  Name:\r\n", "",
       "screens/cust.scr: warning: 'screens/cust' followed by 'Screen' or '_screen' is not a "
       "Pascal or C identifier, so the generated code does not compile; run the program from "
       "the screen's folder: cd screens && panelpas cust [name]",
       "screens/cust"},
      {"entry-overlap", "  Name:\r\n", "   Name: ____\r\n",
       "form.ent:1:4: warning: data field of 5 columns at (4,1) covers 'a', which the screen "
       "shows here: the entry file is shifted or a label differs; make it repeat the screen's "
       "text everywhere but in the fields [entry-overlap]"},
      {"entry-row-25", blank_24 + "  Total:\r\n", blank_24 + "  Total: 999\r\n",
       "form.ent:25:3: warning: row 25 of the entry file is never compared with the screen, so "
       "'T' repeated here is listed as a data field; leave row 25 of the entry file blank where "
       "the screen draws [entry-row-25]"},
      {"no-fields", "  Name:\r\n", "  Name:\r\n",
       "form.ent: note: the entry file marks no data field, so no field list is written; mark "
       "the fields with characters that differ from the screen [no-fields]"},
  };
}

TEST_F(drawing, every_check_fires_at_its_place_as_the_manual_shows) {
  std::filesystem::create_directory(folder_ / "screens");
  for (const check_example& example : manual_examples()) {
    draw(example.name + ".scr", example.screen);
    if (!example.entry.empty()) draw(example.name + ".ent", example.entry);
    run_result result = panel({"check", example.name});
    std::filesystem::remove(folder_ / (example.name + ".ent"));
    std::string first = result.output.substr(0, result.output.find('\n'));
    EXPECT_EQ(first, example.finding) << example.check;
    // Only c-quote's example has a second finding, the closing quote.
    std::size_t lines = std::count(result.output.begin(), result.output.end(), '\n');
    EXPECT_EQ(lines, std::string(example.check) == "c-quote" ? 2u : 1u) << result.output;
    EXPECT_EQ(result.exit_status, example.finding.find(": note: ") != std::string::npos ? 0 : 1)
        << example.check;
  }
}

// The bold example lines of the manual page's source, as the page shows them.
std::vector<std::string> manual_example_lines(const std::string& page) {
  const std::pair<std::string, std::string> escapes[] = {
      {"\\fB", ""}, {"\\fP", ""}, {"\\(aq", "'"}, {"\\(dq", "\""},
      {"\\-", "-"}, {"\\[u250C]", "┌"}, {"\\e", "\\"}};
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = page.substr(start, end - start);
    if (!line.starts_with("\\fB") || !line.ends_with("]\\fP")) continue;
    for (const auto& [escape, text] : escapes) {
      for (std::size_t at; (at = line.find(escape)) != std::string::npos;)
        line.replace(at, escape.size(), text);
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(manual, shows_one_real_example_per_check) {
#ifndef PANEL_MAN_PAGE
  GTEST_SKIP() << "the manual pages are made only with PANEL_INSTALL";
#else
  std::vector<std::string> shown = manual_example_lines(read_file(PANEL_MAN_PAGE));
  std::vector<std::string> expected;
  for (const check_example& example : manual_examples()) expected.push_back(example.finding);
  EXPECT_EQ(shown, expected);
#endif
}

}  // namespace
