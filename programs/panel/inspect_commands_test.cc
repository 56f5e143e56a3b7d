// Runs the built `panel show` and `panel check` in a scratch folder, as a
// user would, on the drawings that go wrong without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "inspect/check_table.h"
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
  // Each field in the generators' words, then its name and mask.
  std::string list = fields_of_generated(read_file(std::string(PANEL_EXAMPLES_DIR) + "/form.inc"));
  const std::vector<std::string> names_and_masks = {
      "customer_no, mask 999999", "date, mask 99/99/99", "name, mask " + std::string(30, '_'),
      "street, mask " + std::string(30, '_'), "zip_city, mask 99999", "zip_city_2, mask " + std::string(24, '_'),
      "phone, mask " + std::string(15, '_'), "fax, mask " + std::string(15, '_'), "credit_limit, mask 99999.99",
      "terms, mask 999", "remarks, mask " + std::string(50, '_')};
  std::string listed;
  std::size_t line = 0;
  for (const std::string& name_and_mask : names_and_masks) {
    std::size_t end = list.find('\n', line);
    ASSERT_NE(end, std::string::npos) << list;
    listed += list.substr(line, end - line) + ": " + name_and_mask + "\n";
    line = end + 1;
  }
  EXPECT_EQ(line, list.size());
  EXPECT_TRUE(shown.output.ends_with("....8\n" + listed)) << shown.output;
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
                               "column; convert it with panel convert --to=cp437 utf.scr [utf8]\n"),
            std::string::npos);
  // Its 81st byte, where the classic programs wrap the line, is in the 27th
  // character, the column an editor shows.
  EXPECT_NE(result.output.find("utf.scr:1:27: warning: line is longer"), std::string::npos);
}

// A UTF-8 drawing judged for the classic programs, which read bytes: every
// character that has no code page 437 form is named at its character, each
// once, after the finding that the file is UTF-8.
TEST_F(drawing, check_names_every_character_without_a_code_page_437_form) {
  draw("u.scr", "\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 x\r\n"
                "  Total:   5 \xE2\x82\xAC\r\n"
                "  \xE2\x82\xAC, \xE2\x80\x94 and that\xE2\x80\x99s all\r\n");
  run_result result = panel({"check", "u"});
  EXPECT_EQ(result.exit_status, 1);
  const std::string no_form =
      " has no code page 437 form, so a DOS screen cannot show it; draw another character [utf8]\n";
  EXPECT_EQ(result.output,
            "u.scr:1:1: warning: the file is UTF-8 (it starts with a byte-order mark), but the "
            "programs read code page 437 and count every byte as a column; convert it with panel "
            "convert --to=cp437 u.scr [utf8]\n"
            "u.scr:2:14: warning: '\xE2\x82\xAC' (U+20AC)" + no_form +
            "u.scr:3:3: warning: '\xE2\x82\xAC' (U+20AC)" + no_form +
            "u.scr:3:6: warning: '\xE2\x80\x94' (U+2014)" + no_form +
            "u.scr:3:16: warning: '\xE2\x80\x99' (U+2019)" + no_form);
}

// The utf8 advice is a command that works as it stands, a byte-order mark
// and a blank in the name notwithstanding: after it the drawing is code
// page 437, and check finds nothing more (but for the name check, which
// names with a blank or an apostrophe fail).
TEST_F(drawing, the_utf8_advice_converts_the_drawing) {
  std::string drawn = "\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 Name\r\n";
  for (const std::string& name : {std::string("form"), std::string("my form"), std::string("it's")}) {
    SCOPED_TRACE(name);
    draw(name + ".scr", drawn);
    run_result checked = panel({"check", "--ignore=name", name});
    EXPECT_EQ(checked.exit_status, 1);
    const std::string words = "convert it with panel convert --to=cp437 ";
    std::size_t start = checked.output.find(words);
    ASSERT_NE(start, std::string::npos) << checked.output;
    start += words.size();
    std::string file = checked.output.substr(start, checked.output.find(" [utf8]") - start);
    run_options options;
    options.directory = folder_.path();
    options.capture_errors = true;
    run_result converted =
        run_program("/bin/sh", {"-c", std::string(PANEL_PATH) + " convert --to=cp437 " + file}, options);
    EXPECT_EQ(converted.exit_status, 0) << converted.errors;
    EXPECT_EQ(read_file(folder_ / (name + ".scr")), "\xDA\xC4\xBF Name\r\n");
    run_result again = panel({"check", "--ignore=name", name});
    EXPECT_EQ(again.exit_status, 0) << again.output;
  }
}

// What names a file or quotes a character reaches the terminal with every
// character that a terminal acts on escaped: a title set by OSC 0, the
// clipboard by OSC 52, C1 controls and the bidirectional overrides.
TEST_F(drawing, names_and_quoted_characters_reach_the_terminal_escaped) {
  draw("q\x1b]0;FROMNAME\a.scr", crlf_lines({"  Name:"}));
  run_result checked = panel({"check", "q\x1b]0;FROMNAME\a"});
  EXPECT_EQ(checked.output,
            "q\\e]0;FROMNAME\\a.scr: warning: 'q\\e]0;FROMNAME\\a' followed by 'Screen' or "
            "'_screen' is not a Pascal or C identifier, so the generated code does not compile; give "
            "the files a name of ASCII letters, digits and underscores that does not start with a digit "
            "[name]\n");
  EXPECT_EQ(panel({"show", "q\x1b]0;FROMNAME\a"}).output.rfind("q\\e]0;FROMNAME\\a.scr\n", 0), 0u);

  run_options options;
  options.directory = folder_.path();
  options.capture_errors = true;
  run_result missing = run_program(PANEL_PATH, {"generate", "--lang=c", "x\x1b]52;c;eA==\a"}, options);
  EXPECT_EQ(missing.errors,
            "x\\e]52;c;eA==\\a.scr: error: cannot open the screen file: No such file or directory\n");

  struct quoted_case {
    std::string character;
    std::string shown;
  };
  for (const quoted_case& c : {quoted_case{"\xC2\x9B", "\\u009b"}, {"\xC2\x9D", "\\u009d"},
                               {"\xE2\x80\xAE", "\\u202e"}}) {
    draw("u.scr", "x" + c.character + "\r\n");
    std::string code_point = c.shown.substr(2);
    for (char& digit : code_point) digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    // Named once, as a character with no code page 437 form.
    EXPECT_EQ(panel({"check", "u"}).output,
              "u.scr:1:2: warning: the file is UTF-8, but the programs read code page 437 and count "
              "every byte as a column; convert it with panel convert --to=cp437 u.scr [utf8]\n"
              "u.scr:1:2: warning: '" + c.shown + "' (U+" + code_point +
                  ") has no code page 437 form, so a DOS screen cannot show it; draw another "
                  "character [utf8]\n");
    EXPECT_EQ(run_program(PANEL_PATH, {"generate", "--lang=c", "--input=utf-8", "u"}, options).errors,
              "u.scr:1:2: error: '" + c.shown + "' (U+" + code_point +
                  ") has no code page 437 form, so a DOS screen cannot show it; draw another "
                  "character\n");
  }
}

// panelpas names the procedure NAMEScreen, which Free Pascal reads only up
// to 127 characters.
TEST_F(drawing, check_names_a_name_too_long_for_free_pascal) {
  std::string longest(121, 'n');
  draw(longest + ".scr", crlf_lines({"  Name:"}));
  draw(longest + "n.scr", crlf_lines({"  Name:"}));
  EXPECT_EQ(panel({"check", longest}).output, "");
  run_result longer = panel({"check", longest + "n"});
  EXPECT_EQ(longer.exit_status, 1);
  EXPECT_EQ(longer.output, longest + "n.scr: warning: the generated Pascal does not compile: the name "
                           "has 122 characters, so the identifier that ends in Screen has 128, more "
                           "than the 127 that Free Pascal takes; a name may have at most 121 "
                           "characters [name]\n");
  EXPECT_EQ(panel({"check", "--dialect=c", longest + "n"}).output, "");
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

// ---- The documents against the check table ---------------------------------

// A file of the source tree, which holds the README.
std::string source_file(const std::string& path) {
  return read_file(std::filesystem::path(PANEL_README).parent_path() / path);
}

// The text that roff shows for a line of the manual's source: escapes and
// font changes resolved; a font macro's arguments joined, as .BR and its
// kind join them or as .B and .I space them.
std::string roff_text(const std::string& line) {
  std::string text;
  if (line.starts_with(".")) {
    std::string macro = line.substr(0, line.find(' '));
    std::string joint = macro.size() == 2 ? " " : "";
    bool quoted = false;
    bool first = true;
    for (std::size_t i = macro.size() + 1; i < line.size(); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else if (line[i] == ' ' && !quoted) {
        first = true;
      } else {
        if (first && !text.empty()) text += joint;
        first = false;
        text += line[i];
      }
    }
  } else {
    text = line;
  }
  const std::pair<std::string, std::string> escapes[] = {
      {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""},  {"\\(aq", "'"},
      {"\\(dq", "\""}, {"\\-", "-"}, {"\\[u250C]", "┌"}, {"\\e", "\\"}};
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    bool escaped = false;
    for (const auto& [escape, glyphs] : escapes) {
      if (text.compare(i, escape.size(), escape) != 0) continue;
      shown += glyphs;
      i += escape.size();
      escaped = true;
      break;
    }
    if (!escaped) shown += text[i++];
  }
  return shown;
}

bool is_font_macro(const std::string& line) {
  for (const char* macro : {".B ", ".I ", ".BR ", ".RB ", ".BI ", ".IB ", ".IR ", ".RI "}) {
    if (line.starts_with(macro)) return true;
  }
  return false;
}

// The manual's source as the page reads: each paragraph on one line.
std::string manual_text(const std::string& page) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = page.substr(start, end - start);
    if (line.starts_with(".") && !is_font_macro(line)) {
      text += "\n";
    } else {
      if (!text.empty() && !text.ends_with("\n")) text += " ";
      text += roff_text(line);
    }
  }
  return text;
}

// One entry of the manual's CHECKS: its heading, what it says, and the
// example finding that ends it.
struct manual_check {
  std::string heading;
  std::string text;
  std::string example;
};

std::vector<manual_check> manual_checks(const std::string& page) {
  std::size_t start = page.find("\n.SH CHECKS\n");
  std::size_t end = page.find("\n.SH ", start + 1);
  std::vector<manual_check> checks;
  if (start == std::string::npos || end == std::string::npos) return checks;
  enum { heading, text, example } next = text;
  start = page.find('\n', start + 1) + 1;
  for (std::size_t line_end; start < end; start = line_end + 1) {
    line_end = page.find('\n', start);
    std::string line = page.substr(start, line_end - start);
    if (line == ".TP") {
      checks.emplace_back();
      next = heading;
    } else if (line == ".br") {
      next = example;
    } else if (checks.empty()) {
      // The words before the first check.
    } else if (next == heading) {
      checks.back().heading = roff_text(line);
      next = text;
    } else if (next == example) {
      checks.back().example += roff_text(line);
    } else {
      std::string& said = checks.back().text;
      said += (said.empty() ? "" : " ") + roff_text(line);
    }
  }
  return checks;
}

// The check names that a document lists in the parentheses after `words`,
// before a colon that may explain them.
std::vector<std::string> names_listed_after(const std::string& text, const std::string& words) {
  std::size_t start = text.find(words + " (");
  if (start == std::string::npos) return {"'" + words + "' is not in the text"};
  start += words.size() + 2;
  std::string list = text.substr(start, text.find_first_of(":)", start) - start);
  std::vector<std::string> names;
  for (std::size_t at = 0, comma; at <= list.size(); at = comma + 2) {
    comma = std::min(list.find(", ", at), list.size());
    std::string name = list.substr(at, comma - at);
    std::erase(name, '`');
    names.push_back(name);
  }
  return names;
}

// The names of the checks that the table says `pick` of, in its order.
std::vector<std::string> names_of(bool (*pick)(inspect::check_id)) {
  std::vector<std::string> names;
  for (const inspect::check_info& check : inspect::all_checks()) {
    if (pick(check.id)) names.emplace_back(check.name);
  }
  return names;
}

bool uncured(inspect::check_id id) { return !inspect::cured_by_escaping(id); }

std::string level_name(inspect::severity level) {
  return level == inspect::severity::warning ? "warning" : "note";
}

// The summary as a sentence that starts a paragraph.
std::string sentence(std::string_view summary) {
  std::string text(summary);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ".";
}

const std::string manual_source = "docs/panel-suite.1.in";

// Each check's example drawing from the table, run for real: panel check
// writes first what the manual shows as its example, and only that.
TEST_F(drawing, every_check_fires_at_its_place_as_the_manual_shows) {
  std::vector<manual_check> manual = manual_checks(source_file(manual_source));
  ASSERT_EQ(manual.size(), inspect::all_checks().size());
  std::filesystem::create_directory(folder_ / "screens");
  for (const inspect::check_info& check : inspect::all_checks()) {
    const inspect::check_example& example = check.example;
    std::string stem(example.stem);
    draw(stem + ".scr", inspect::example_screen(example));
    if (example.entry) draw(stem + ".ent", std::string(*example.entry));
    run_result result = panel({"check", stem});
    std::filesystem::remove(folder_ / (stem + ".ent"));
    std::string first = result.output.substr(0, result.output.find('\n'));
    EXPECT_EQ(first, manual[static_cast<std::size_t>(check.id)].example) << check.name;
    EXPECT_TRUE(first.ends_with(" [" + std::string(check.name) + "]")) << first;
    // Only c-quote's example has a second finding, the closing quote.
    std::size_t lines = std::count(result.output.begin(), result.output.end(), '\n');
    EXPECT_EQ(lines, check.id == inspect::check_id::c_quote ? 2u : 1u) << result.output;
    EXPECT_EQ(result.exit_status, check.level == inspect::severity::note ? 0 : 1) << check.name;
  }
}

TEST(manual, lists_the_checks_as_the_table_has_them) {
  std::string page = source_file(manual_source);
  std::vector<manual_check> manual = manual_checks(page);
  ASSERT_EQ(manual.size(), inspect::all_checks().size());
  for (const inspect::check_info& check : inspect::all_checks()) {
    const manual_check& entry = manual[static_cast<std::size_t>(check.id)];
    EXPECT_EQ(entry.heading, std::string(check.name) + " (" + level_name(check.level) + ")");
    EXPECT_TRUE(entry.text.starts_with(sentence(check.summary) + " "))
        << check.name << ": " << entry.text;
  }
  std::string text = manual_text(page);
  EXPECT_EQ(names_listed_after(text, "that escaping does not cure"), names_of(uncured));
  EXPECT_EQ(names_listed_after(text, "never reads or reads otherwise"),
            names_of(inspect::changed_by_saving));
}

TEST(readme, lists_the_checks_as_the_table_has_them) {
  std::string readme = read_file(PANEL_README);
  const std::string head = "| check | fires when | points at |\n| --- | --- | --- |\n";
  std::size_t start = readme.find(head);
  ASSERT_NE(start, std::string::npos);
  start += head.size();
  for (const inspect::check_info& check : inspect::all_checks()) {
    std::size_t end = readme.find('\n', start);
    std::string row = readme.substr(start, end - start);
    start = end + 1;
    std::string cells = "| `" + std::string(check.name) + "`" +
                        (check.level == inspect::severity::note ? " (note)" : "") + " | ";
    ASSERT_TRUE(row.starts_with(cells)) << check.name << ": " << row;
    std::string fires = row.substr(cells.size(), row.find(" | ", cells.size()) - cells.size());
    std::erase(fires, '`');
    EXPECT_EQ(fires, check.summary) << check.name;
  }
  EXPECT_FALSE(readme.substr(start).starts_with("|")) << "a row for no check";
  // The paragraphs on one line each, as the page reads.
  std::string text;
  for (char c : readme) {
    if (c == '\n') c = ' ';
    if (c != ' ' || !text.ends_with(' ')) text += c;
  }
  EXPECT_EQ(names_listed_after(text, "findings that escaping does not cure"), names_of(uncured));
  EXPECT_EQ(names_listed_after(text, "never reads or reads otherwise"),
            names_of(inspect::changed_by_saving));
}

}  // namespace
