// Runs the built `panel generate` in a scratch folder: where it writes, what
// it says on standard error, its exit status, and that a run that fails
// changes no file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

struct panel_run {
  int exit_status;
  std::string output;  // standard output
  std::string errors;  // standard error
};

panel_run run_panel(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "generate");
  run_result result = run_in_folder(PANEL_PATH, args, folder);
  return {result.exit_status, result.output, result.errors};
}

const std::string form_screen = "  Name's:\r\n  Age:\r\n";
const std::string form_entry = "  Name's: ____\r\n  Age:  99\r\n";

// ---- Runs that write nothing -----------------------------------------------

struct failing_case {
  const char* name;
  std::map<std::string, std::string> files;  // the folder before the run
  std::vector<std::string> args;
  int exit_status;
  std::string errors;  // standard error, word for word
  std::vector<std::string> folders{};  // made before the run, beside the files
  std::map<std::string, std::string> links{};  // symbolic links made before the run, to their targets
  friend void PrintTo(const failing_case& c, std::ostream* os) { *os << c.name; }
};

class failing_runs : public ::testing::TestWithParam<failing_case> {};

#ifdef PANEL_WINDOWS_PROGRAMS
constexpr bool windows_programs = true;
#else
constexpr bool windows_programs = false;
#endif

// Why a run cannot be made on this system, or nullptr when it can.
const char* cannot_run_here(const std::vector<std::string>& names) {
#ifdef PANEL_WINDOWS_PROGRAMS
  // Whether a name could name a file on Windows too: no control character
  // and none of the characters Windows keeps out of names.
  auto windows_can_name = [](std::string_view name) {
    for (char c : name) {
      if (static_cast<unsigned char>(c) < 0x20 || std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
        return false;
    }
    return true;
  };
  for (const std::string& name : names) {
    if (!windows_can_name(name)) return "a Windows file name cannot hold a control character or one of :*?\"<>|";
  }
#endif
  (void)names;
  return nullptr;
}

TEST_P(failing_runs, say_why_and_change_no_file) {
  const failing_case& c = GetParam();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : c.files) names.push_back(name);
  if (const char* reason = cannot_run_here(names)) GTEST_SKIP() << reason;
  scratch_folder folder;
  fs::create_directory(folder / "screens");
  for (const std::string& name : c.folders) fs::create_directory(folder / name);
  for (const auto& [name, target] : c.links) fs::create_symlink(target, folder / name);
  for (const auto& [name, bytes] : c.files) write_file(folder / name, bytes);
  auto before = files_of(folder.path());
  panel_run run = run_panel(folder.path(), c.args);
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(files_of(folder.path()), before);
}

// A full row 25: writing its last cell scrolls an 80 by 25 console.
const std::string full_row_25 = std::string(24, '\n') + std::string(80, '=') + "\n";

INSTANTIATE_TEST_SUITE_P(
    generate, failing_runs,
    ::testing::Values(
        failing_case{"screen_file_missing", {}, {"--lang=c", "cust"}, 2,
                     "cust.scr: error: cannot open the screen file: No such file or directory\n"},
        failing_case{"screen_file_is_a_folder",
                     {},
                     {"--lang=c", "cust"},
                     2,
                     "cust.scr: error: cannot open the screen file: Is a directory\n",
                     {"cust.scr"}},
        failing_case{"name_with_a_hyphen",
                     {{"cust-form.scr", form_screen}},
                     {"--lang=pascal", "cust-form.scr"},
                     1,
                     "cust-form.scr: error: 'cust-form' holds '-', so it is no identifier (only ASCII letters, "
                     "digits and _); name the procedure with --name=IDENT\n"},
        failing_case{"name_starting_with_a_digit",
                     {{"screens/2nd.scr", form_screen}},
                     {"--lang=c", "screens/2nd"},
                     1,
                     "screens/2nd.scr: error: '2nd' starts with a digit, so it is no identifier; name the "
                     "procedure with --name=IDENT\n"},
        // A letter beyond ASCII is named whole, not by its first byte:
        // Free Pascal takes none, gcc and clang the Latin ones, but not
        // in the plain ASCII source of --ascii.
        failing_case{"name_with_an_accent_for_pascal",
                     {{"caf\xC3\xA9.scr", form_screen}},
                     {"--lang=pascal", "caf\xC3\xA9"},
                     1,
                     "caf\xC3\xA9.scr: error: 'caf\xC3\xA9' holds '\xC3\xA9', which Free Pascal takes in no "
                     "identifier (only ASCII letters, digits and _); gcc and clang take it in C; name the "
                     "procedure with --name=IDENT\n"},
        failing_case{"name_with_an_accent_for_ascii_c",
                     {{"caf\xC3\xA9.scr", form_screen}},
                     {"--lang=c", "--ascii", "caf\xC3\xA9"},
                     1,
                     "caf\xC3\xA9.scr: error: 'caf\xC3\xA9' holds '\xC3\xA9', and --ascii writes plain ASCII "
                     "source, whose identifiers hold only ASCII letters, digits and _; name the procedure "
                     "with --name=IDENT\n"},
        failing_case{"name_with_a_sign_beyond_ascii_for_c",
                     {{"price\xE2\x82\xAC.scr", form_screen}},
                     {"--lang=c", "price\xE2\x82\xAC"},
                     1,
                     "price\xE2\x82\xAC.scr: error: 'price\xE2\x82\xAC' holds '\xE2\x82\xAC', so it is no "
                     "identifier (only ASCII letters, digits, _ and the Latin letters U+00C0 to U+01F5); "
                     "name the procedure with --name=IDENT\n"},
        // Turbo Pascal tells identifiers apart by their first 63 characters.
        failing_case{"base_name_too_long_for_pascal",
                     {{std::string(58, 'n') + ".scr", form_screen}},
                     {"--lang=pascal", std::string(58, 'n')},
                     1,
                     std::string(58, 'n') + ".scr: error: the name has 58 characters, so the "
                     "identifiers that end in Field and FieldCount agree in their first 63 "
                     "characters, all that Turbo Pascal compares; a name may have at most 57 "
                     "characters (121 with --fields=comments or none, which declare no field data); "
                     "name the procedure with --name=IDENT\n"},
        failing_case{"name_option_not_an_identifier",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "--name=cust.form", "cust"},
                     1,
                     "panel generate: error: --name: 'cust.form' holds '.', so it is no identifier (only "
                     "ASCII letters, digits, _ and the Latin letters U+00C0 to U+01F5)\n"},
        // UTF-8 drawings: a character without a code page 437 form, in
        // either file, at its line and character column.
        failing_case{"rounded_corner",
                     {{"box.scr", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n \xE2\x95\xAD\xE2\x94\x80\n"}},
                     {"--lang=c", "box"},
                     1,
                     "box.scr:2:2: error: '\xE2\x95\xAD' (U+256D) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"},
        failing_case{"euro_sign_in_the_entry_file",
                     {{"price.scr", "Price:\n"}, {"price.ent", "Price: \xE2\x82\xAC 99\n"}},
                     {"--lang=pascal", "price"},
                     1,
                     "price.ent:1:8: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"},
        failing_case{"curly_quote",
                     {{"q.scr", "caf\xC3\xA9\nIt\xE2\x80\x99s\n"}},
                     {"--lang=c", "q"},
                     1,
                     "q.scr:2:3: error: '\xE2\x80\x99' (U+2019) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"},
        // Every one of both files, in one run; a byte-order mark takes no
        // column.
        failing_case{"every_character_of_both_files_at_its_character",
                     {{"u.scr", "\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 \xE2\x82\xAC\r\n"
                                "  \xE2\x80\x94 it\xE2\x80\x99s\r\n"},
                      {"u.ent", "\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 \xE2\x82\xAC 99\r\n"}},
                     {"--lang=c", "u"},
                     1,
                     "u.scr:1:6: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"
                     "u.scr:2:3: error: '\xE2\x80\x94' (U+2014) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"
                     "u.scr:2:7: error: '\xE2\x80\x99' (U+2019) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"
                     "u.ent:1:6: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS screen "
                     "cannot show it; draw another character\n"},
        failing_case{"glyph_of_ctrl_z",
                     {{"a.scr", "Next \xE2\x86\x92\n"}},
                     {"--lang=c", "a"},
                     1,
                     "a.scr:1:6: error: '\xE2\x86\x92' (U+2192) is byte 0x1A in code page 437, which in a "
                     "text file is Ctrl-Z and ends the file; draw another character\n"},
        failing_case{"not_utf8_when_told_it_is",
                     {{"a.scr", "\xC9\xCD\xBB\n"}},
                     {"--lang=c", "--input=utf-8", "a"},
                     1,
                     "a.scr:1:1: error: the file is not valid UTF-8 here; if it is code page 437, give "
                     "--input=cp437\n"},
        failing_case{"strict_makes_a_warning_an_error",
                     {{"last.scr", full_row_25}},
                     {"--lang=c", "--strict", "last"},
                     1,
                     "last.scr:25:80: warning: row 25 reaches column 80: writing its last cell scrolls an 80 "
                     "by 25 console up one line; leave column 80 of row 25 empty [bottom-right]\n"
                     "panel generate: error: 1 warning, and --strict makes them errors; nothing was written\n"},
        // The output is replaced safely: never one of the inputs.
        failing_case{"output_is_the_screen_file",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "./cust.scr", "cust"},
                     1,
                     "./cust.scr: error: is the screen file or the entry file; write the code elsewhere "
                     "with -o FILE\n"},
        failing_case{"depfile_is_the_entry_file",
                     {{"cust.scr", form_screen}, {"cust.ent", form_entry}},
                     {"--lang=pascal", "--depfile=cust.ent", "cust"},
                     1,
                     "cust.ent: error: is the screen file or the entry file; write the rule elsewhere "
                     "with --depfile=FILE\n"},
        // The code is not put in place when the rule cannot be written.
        failing_case{"depfile_cannot_be_written",
                     {{"cust.scr", form_screen}, {"cust.h", "old"}},
                     {"--lang=c", "--depfile=/dev/full", "cust"},
                     1,
                     "/dev/full: error: could not be written completely: No space left on device; it is "
                     "as it was\n"},
        // A name that a Make rule cannot hold writes nothing, the code neither.
        failing_case{"depfile_screen_name_with_a_line_feed",
                     {{"a\n\ttouch${IFS}PWNED\nzz:.scr", form_screen}},
                     {"--lang=c", "--name=screen", "-o", "out.h", "--depfile", "out.d",
                      "a\n\ttouch${IFS}PWNED\nzz:"},
                     1,
                     "panel generate: error: --depfile: the screen file's name holds a line feed, "
                     "which no Make rule can name\n"},
        failing_case{"depfile_output_name_with_a_tab",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "out\t.h", "--depfile=out.d", "cust"},
                     1,
                     "panel generate: error: --depfile: the output file's name holds a tab, which "
                     "ninja cannot read in a Make rule\n"},
        failing_case{"depfile_screen_name_with_a_semicolon",
                     {{"x;touch PWNED;.scr", form_screen}, {"x;touch PWNED;.ent", form_entry}},
                     {"--lang=pascal", "--name=x", "-o", "x.inc", "--depfile=x.d", "x;touch PWNED;"},
                     1,
                     "panel generate: error: --depfile: the screen file's name holds ';', which make "
                     "reads as the start of a command\n"},
        failing_case{"depfile_output_name_as_a_pattern",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "%.h", "--depfile=out.d", "cust"},
                     1,
                     "panel generate: error: --depfile: the output file's name holds '%', which makes "
                     "the rule a pattern rule\n"},
        failing_case{"output_folder_missing",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "out/cust.h", "cust"},
                     1,
                     "out/cust.h: error: cannot be created: No such file or directory\n"},
        failing_case{"no_language", {{"cust.scr", form_screen}}, {"cust"}, 2,
                     "panel generate: --lang is required where no panel.toml is found; see 'panel generate "
                     "--help'\n"},
        failing_case{"unknown_language", {{"cust.scr", form_screen}}, {"--lang=cobol", "cust"}, 2,
                     "panel: --lang: cobol not in {pascal,c}; see 'panel generate --help'\n"},
        failing_case{"unknown_field_form", {{"cust.scr", form_screen}}, {"--lang=c", "--fields=all", "cust"}, 2,
                     "panel: --fields: all not in {comments,data,both,none,form}; see 'panel generate --help'\n"},
        // Every error of a run is told before it ends.
        failing_case{"every_wrong_option_at_once",
                     {{"cust.scr", form_screen}},
                     {"--lang=cobol", "--fields=all", "--input=latin1", "-o", "-", "--depfile=cust.d", "cust"},
                     2,
                     "panel: --lang: cobol not in {pascal,c}; see 'panel generate --help'\n"
                     "panel: --fields: all not in {comments,data,both,none,form}; see 'panel generate --help'\n"
                     "panel: --input: latin1 not in {auto,cp437,utf-8}; see 'panel generate --help'\n"
                     "panel generate: --depfile needs an output file, not standard output; see 'panel "
                     "generate --help'\n"},
        failing_case{"every_error_of_the_drawing_the_name_and_the_rule",
                     {{"my-form.scr", "  Total: \xE2\x82\xAC\r\n"}, {"my-form.ent", "  Total: \xE2\x82\xAC 99\r\n"}},
                     {"--lang=c", "-o", "%.h", "--depfile=out.d", "my-form"},
                     1,
                     "my-form.scr:1:10: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "my-form.ent:1:10: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "my-form.scr: error: 'my-form' holds '-', so it is no identifier (only ASCII "
                     "letters, digits, _ and the Latin letters U+00C0 to U+01F5); name the procedure with "
                     "--name=IDENT\n"
                     "panel generate: error: --depfile: the output file's name holds '%', which makes "
                     "the rule a pattern rule\n"},
        failing_case{"depfile_for_standard_output",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "-", "--depfile=cust.d", "cust"},
                     2,
                     "panel generate: --depfile needs an output file, not standard output; see 'panel "
                     "generate --help'\n"},
        // The rule would take the code's place: by name, through a link, or
        // as the output that -o leaves out.
        failing_case{"depfile_is_the_output",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "./out.h", "--depfile=out.h", "cust"},
                     2,
                     "panel generate: --depfile names the output file itself; see 'panel generate "
                     "--help'\n"},
        failing_case{"depfile_is_the_default_output",
                     {{"screens/cust.scr", form_screen}, {"screens/cust.h", "old"}},
                     {"--lang=c", "--depfile=screens/../screens/cust.h", "screens/cust"},
                     2,
                     "panel generate: --depfile names the output file itself; see 'panel generate "
                     "--help'\n"},
        // Neither file is there yet, and the two folder names differ.
        failing_case{"depfile_is_the_output_through_a_linked_folder",
                     {{"cust.scr", form_screen}},
                     {"--lang=c", "-o", "sub/x.h", "--depfile", "link/x.h", "cust"},
                     2,
                     "panel generate: --depfile names the output file itself; see 'panel generate "
                     "--help'\n",
                     {"sub"},
                     {{"link", "sub"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Runs that write -------------------------------------------------------

TEST(generate, writes_next_to_the_screen_file_silently) {
  for (const char* name : {"screens/cust", "screens/cust.scr"}) {
    scratch_folder folder;
    fs::create_directory(folder / "screens");
    write_file(folder / "screens/cust.scr", form_screen);
    write_file(folder / "screens/cust.ent", form_entry);
    for (const char* language : {"--lang=c", "--lang=pascal"}) {
      panel_run run = run_panel(folder.path(), {language, name});
      EXPECT_EQ(run.exit_status, 0) << name;
      EXPECT_EQ(run.output + run.errors, "") << name;
    }
    std::string header = read_file(folder / "screens/cust.h");
    EXPECT_NE(header.find("PANEL_SCREEN_FUNCTION void cust_screen(void)\r\n"), std::string::npos);
    EXPECT_NE(header.find("  cputs(\"Name's:\");\r\n"), std::string::npos);
    std::string include = read_file(folder / "screens/cust.inc");
    EXPECT_NE(include.find("PROCEDURE custScreen;\r\n"), std::string::npos);
    EXPECT_NE(include.find("  Write('Name''s:');\r\n"), std::string::npos);
    EXPECT_NE(include.find("    (Width: 4; Column: 11; Row: 1),\r\n"), std::string::npos);
  }
}

TEST(generate, output_option_names_the_file_or_standard_output) {
  scratch_folder folder;
  write_file(folder / "cust.scr", form_screen);
  fs::create_directory(folder / "out");
  ASSERT_EQ(run_panel(folder.path(), {"--lang=c", "--output=out/c.h", "cust"}).exit_status, 0);
  EXPECT_FALSE(fs::exists(folder / "cust.h"));
  panel_run to_stdout = run_panel(folder.path(), {"--lang=c", "-o", "-", "cust"});
  EXPECT_EQ(to_stdout.exit_status, 0);
  EXPECT_EQ(to_stdout.output, read_file(folder / "out/c.h"));
  EXPECT_FALSE(fs::exists(folder / "cust.h"));
}

TEST(generate, options_shape_the_code) {
  scratch_folder folder;
  write_file(folder / "cust.scr", "\xC9\xCD\xBB It's\r\n");
  write_file(folder / "cust.ent", "\xC9\xCD\xBB It's 99\r\n");
  struct expectation {
    std::vector<std::string> args;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  for (const expectation& e : std::vector<expectation>{
           {{"--lang=c", "--name=menu"}, {"menu_screen(void)", "menu_fields[menu_field_count]", "#ifndef menu_SCREEN_H"}, {"cust"}},
           {{"--lang=pascal", "--lf"}, {"BEGIN\n", "  Write('\xC9\xCD\xBB It''s');\n"}, {"\r"}},
           {{"--lang=pascal", "--ascii"}, {"  Write(#201#205#187' It''s');\r\n"}, {"\xC9"}},
           {{"--lang=c", "--ascii"}, {"  cputs(\"\\311\\315\\273 It's\");\r\n"}, {"\xC9"}},
           {{"--lang=c", "--fields=data"}, {"cust_field_count = 1"}, {"DATA FIELD"}},
           {{"--lang=c", "--fields=comments"}, {"2-column data field at (10,1)"}, {"cust_field_count"}},
           {{"--lang=c", "--fields=none"}, {"cputs("}, {"cust_field_count", "DATA FIELD"}},
       }) {
    std::vector<std::string> args = e.args;
    args.insert(args.end(), {"-o", "-", "cust"});
    panel_run run = run_panel(folder.path(), args);
    std::string shown = ::testing::PrintToString(e.args);
    EXPECT_EQ(run.exit_status, 0) << shown;
    for (const std::string& text : e.present) EXPECT_NE(run.output.find(text), std::string::npos) << shown << ": " << text;
    for (const std::string& text : e.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << shown << ": " << text;
  }
}

// The findings that escaping does not cure are said; the file is written.
// In a UTF-8 file their columns count characters, not bytes.
TEST(generate, warns_of_what_escaping_does_not_cure_and_writes_the_file) {
  scratch_folder folder;
  std::string long_line = "\xE2\x94\x82 " + std::string(80, 'x') + "\n";
  write_file(folder / "wide.scr", long_line + "It's \"quoted\" \\ ?\?=\n");
  write_file(folder / "wide.ent", long_line + "It's \"quoted\" \\ ?\?= 99\n");
  panel_run run = run_panel(folder.path(), {"--lang=c", "wide"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors,
            "wide.scr:1:81: warning: line is longer than 80 columns: from here it wraps onto row 2 and every "
            "later line lands one row lower; break or shorten the line [long-line]\n"
            "wide.ent:1:81: warning: line is longer than 80 columns: from here it wraps onto row 2 and every "
            "later line lands one row lower; break or shorten the line [long-line]\n");
  EXPECT_TRUE(fs::exists(folder / "wide.h"));
}

// As code page 437, each byte of a UTF-8 box line is a cell of its own.
// A no-break space after the label of a UTF-8 entry file is byte 0xFF,
// which shows as a blank: the 4-column field at (9,1) that the file seems
// to mark is listed as one of 5 at (8,1), and the warning says so.
TEST(generate, warns_of_a_no_break_space_that_widens_a_field) {
  scratch_folder folder;
  write_file(folder / "login.scr", "  Name:\r\n");
  write_file(folder / "login.ent", "  Name:\xC2\xA0____\r\n");
  panel_run run = run_panel(folder.path(), {"--lang=c", "-o", "-", "login"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors,
            "login.ent:1:8: warning: byte 0xFF looks like a blank but is a character (what a "
            "no-break space, U+00A0, becomes), so it is part of the data field of 5 columns at "
            "(8,1); put a blank here, or mark the field with a character that shows "
            "[invisible-blank]\n");
  EXPECT_NE(run.output.find("5-column data field at (8,1)"), std::string::npos) << run.output;
}

TEST(generate, input_cp437_takes_the_bytes_as_they_stand) {
  scratch_folder folder;
  write_file(folder / "box.scr", "\xE2\x94\x80\n");
  panel_run cp437 = run_panel(folder.path(), {"--lang=c", "--input=cp437", "-o", "-", "box"});
  EXPECT_NE(cp437.output.find("cputs(\"\xE2\x94\x80\");"), std::string::npos) << cp437.output;
  panel_run automatic = run_panel(folder.path(), {"--lang=c", "-o", "-", "box"});
  EXPECT_NE(automatic.output.find("cputs(\"\xC4\");"), std::string::npos) << automatic.output;
}

// A file longer than the read limit is judged by what was read: a character
// the limit cuts in two does not turn a UTF-8 drawing into code page 437.
TEST(generate, a_character_cut_by_the_read_limit_leaves_utf8_utf8) {
  constexpr std::size_t read_limit = 256 * 1024;
  std::string drawing = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n";
  std::string past_row_25(read_limit - 1 - drawing.size() - 25, 'x');
  scratch_folder folder;
  write_file(folder / "big.scr", drawing + std::string(24, '\n') + past_row_25 + "\n" +
                                     "\xE2\x94\x80 and on\n");
  for (const char* input : {"--input=auto", "--input=utf-8"}) {
    panel_run run = run_panel(folder.path(), {"--lang=c", input, "-o", "-", "big"});
    EXPECT_EQ(run.exit_status, 0) << input << ": " << run.errors;
    EXPECT_NE(run.output.find("cputs(\"\xDA\xC4\xBF\");"), std::string::npos) << input;
  }
}

// A link to the screen file is the screen file; a failed write, here beyond
// the file-size limit, leaves the old output; a closed pipe is a failed
// write, not a silent death.
TEST(generate, never_loses_a_file) {
  scratch_folder folder;
  write_file(folder / "cust.scr", form_screen);
  fs::create_symlink("cust.scr", folder / "cust.h");
  panel_run linked = run_panel(folder.path(), {"--lang=c", "cust"});
  EXPECT_EQ(linked.exit_status, 1);
  EXPECT_EQ(read_file(folder / "cust.scr"), form_screen);
  EXPECT_TRUE(fs::is_symlink(folder / "cust.h"));

  fs::remove(folder / "cust.h");
  write_file(folder / "cust.h", "old\n");
  scratch_folder logs;
  run_options limited;
  limited.directory = folder.path();
  limited.file_size_limit = 100;
  limited.stderr_path = (logs / "stderr").string();
  EXPECT_EQ(run_under_test(PANEL_PATH, {"generate", "--lang=c", "cust"}, limited).exit_status, 1);
#ifdef PANEL_WINDOWS_PROGRAMS
  // The C runtime gives its own reason for a write past the limit.
  EXPECT_TRUE(read_file(logs / "stderr").starts_with("cust.h: error: could not be written completely: "));
  EXPECT_TRUE(read_file(logs / "stderr").ends_with("; it is as it was\n"));
#else
  EXPECT_EQ(read_file(logs / "stderr"),
            "cust.h: error: could not be written completely: File too large; it is as it was\n");
#endif
  EXPECT_EQ(files_of(folder.path()), (std::map<std::string, std::string>{{"cust.scr", form_screen}, {"cust.h", "old\n"}}));

  run_options closed;
  closed.directory = folder.path();
  closed.stdout_closed = true;
  closed.stderr_path = (logs / "stderr").string();
  EXPECT_EQ(run_under_test(PANEL_PATH, {"generate", "--lang=c", "-o", "-", "cust"}, closed).exit_status, 1);
  EXPECT_EQ(read_file(logs / "stderr"), "panel generate: error: cannot write the code to standard output\n");
}

// The README shows what panel generate really writes for its example.
TEST(generate, the_readme_shows_the_real_output_of_the_example) {
  scratch_folder folder;
  write_file(folder / "person.scr", "  Name:\r\n  Age:\r\n");
  write_file(folder / "person.ent", "  Name: ____________\r\n  Age:  99\r\n");
  std::string readme = read_file(PANEL_README);
  for (const char* language : {"pascal", "c"}) {
    std::string opening = "`panel generate --lang=" + std::string(language) + " person` writes";
    std::size_t start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << language;
    start = readme.find("```" + std::string(language) + "\n", start);
    ASSERT_NE(start, std::string::npos) << language;
    start += 4 + std::strlen(language);
    std::string shown = readme.substr(start, readme.find("```\n", start) - start);
    std::string written = run_panel(folder.path(), {"--lang=" + std::string(language), "--lf", "-o", "-", "person"}).output;
    EXPECT_EQ(shown, written) << language;
  }
}

// ---- Build systems ---------------------------------------------------------

// What `make -n` would do for a Makefile whose rule for the header takes
// its prerequisites from the depfile.
std::string make_dry_run(const fs::path& folder) {
  std::string make = find_program("make");
  if (make.empty()) return "make is not installed";
  run_options options;
  options.directory = folder;
  return run_program(make, {"-n", "my screens/cust.h"}, options).output;
}

TEST(generate, depfile_tells_make_when_to_generate_again) {
  scratch_folder folder;
  fs::create_directory(folder / "my screens");
  write_file(folder / "my screens/cust.scr", form_screen);
  write_file(folder / "my screens/cust.ent", form_entry);
  write_file(folder / "Makefile",
             "my\\ screens/cust.h:\n"
             "\tpanel generate --lang=c --depfile=cust.d 'my screens/cust'\n"
             "include cust.d\n");
  ASSERT_EQ(run_panel(folder.path(), {"--lang=c", "--depfile=cust.d", "my screens/cust"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / "cust.d"),
            "my\\ screens/cust.h: my\\ screens/cust.scr my\\ screens/cust.ent\n"
            "my\\ screens/cust.scr:\nmy\\ screens/cust.ent:\n");

  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(folder / "my screens/cust.scr", now - std::chrono::hours(2));
  fs::last_write_time(folder / "my screens/cust.ent", now - std::chrono::hours(2));
  fs::last_write_time(folder / "my screens/cust.h", now - std::chrono::hours(1));
  EXPECT_EQ(make_dry_run(folder.path()).find("panel generate"), std::string::npos);
  for (const char* changed : {"my screens/cust.scr", "my screens/cust.ent"}) {
    fs::last_write_time(folder / changed, now);
    EXPECT_NE(make_dry_run(folder.path()).find("panel generate"), std::string::npos) << changed;
    fs::last_write_time(folder / changed, now - std::chrono::hours(2));
  }
}

// Make and ninja, given the depfile, see the output depend on exactly the
// screen and entry files, whatever blanks, colons, #, $ and backslashes their
// names hold, and neither runs anything that a name spells.
TEST(generate, make_and_ninja_read_the_names_of_the_depfile_as_they_are) {
  std::string make = find_program("make");
  std::string ninja = find_program("ninja");
  if (make.empty()) GTEST_SKIP() << "make is not installed";
  struct names {
    std::string stem;
    std::string output;
  };
  for (const names& n : std::vector<names>{
           {"my screens/cust", "out put.h"},
           {"a:b #c", "x:y#z.h"},
           {"cost $5 $(shell touch PWNED) ${IFS}$$(touch PWNED2)x", "o$(shell touch PWNED3).h"},
           {"back\\ slash\\b \\\\ two", "o\\ut\\ .h"},
           {"50% caf\xC3\xA9 (1)", "-x.h"},
       }) {
    SCOPED_TRACE(n.stem + " -> " + n.output);
    // A backslash separates folders on Windows, so those names mean others there.
    std::string both = n.stem + n.output;
    if (cannot_run_here({both}) || (windows_programs && both.find('\\') != std::string::npos)) continue;
    scratch_folder folder;
    fs::create_directories((folder / n.stem).parent_path());
    std::string screen = n.stem + ".scr";
    std::string entry = n.stem + ".ent";
    write_file(folder / screen, form_screen);
    write_file(folder / entry, form_entry);
    panel_run run = run_panel(folder.path(), {"--lang=c", "--name=cust", "-o", n.output, "--depfile=rule.d", n.stem});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // A recipe for every target that writes, without a shell, what make
    // remade and which of its prerequisites were newer.
    write_file(folder / "Makefile", "include rule.d\n%:: ; $(file >>seen,[$@] after [$?])\n");
    // Ninja names the output itself; its manifest escapes with $.
    std::string manifest_name;
    for (char c : n.output) manifest_name += c == '$' || c == ' ' || c == ':' ? std::string{'$', c} : std::string{c};
    write_file(folder / "build.ninja", "rule gen\n  command = :\n  depfile = rule.d\nbuild " + manifest_name + ": gen\n");

    auto now = fs::file_time_type::clock::now();
    auto set_times = [&](std::chrono::hours screen_age, std::chrono::hours entry_age) {
      fs::last_write_time(folder / screen, now - screen_age);
      fs::last_write_time(folder / entry, now - entry_age);
      fs::last_write_time(folder / n.output, now - std::chrono::hours(2));
    };
    run_options here;
    here.directory = folder.path();
    here.capture_errors = true;
    if (!ninja.empty()) {
      set_times(std::chrono::hours(3), std::chrono::hours(3));
      ASSERT_EQ(run_program(ninja, {}, here).exit_status, 0);
      run_result fresh = run_program(ninja, {"-n", "-d", "explain"}, here);
      EXPECT_NE(fresh.output.find("no work to do"), std::string::npos) << fresh.output << fresh.errors;
    }
    for (bool screen_changed : {true, false}) {
      set_times(std::chrono::hours(screen_changed ? 1 : 3), std::chrono::hours(screen_changed ? 3 : 1));
      fs::remove(folder / "seen");
      run_result made = run_program(make, {"--", n.output}, here);
      EXPECT_EQ(made.exit_status, 0) << made.errors;
      EXPECT_EQ(read_file(folder / "seen"), "[" + n.output + "] after [" + (screen_changed ? screen : entry) + "]\n");
      if (!ninja.empty()) {
        run_result stale = run_program(ninja, {"-n"}, here);
        EXPECT_NE(stale.output.find("[1/1]"), std::string::npos) << stale.output << stale.errors;
      }
    }
    for (const char* injected : {"PWNED", "PWNED2", "PWNED3"}) EXPECT_FALSE(fs::exists(folder / injected));
  }
}

// Without an entry file the rule names the screen's folder instead, whose
// time changes when one is made there.
TEST(generate, depfile_without_an_entry_file_names_the_folder) {
  scratch_folder folder;
  write_file(folder / "cust.scr", form_screen);
  fs::create_directory(folder / "my screens");
  write_file(folder / "my screens/cust.scr", form_screen);
  ASSERT_EQ(run_panel(folder.path(), {"--lang=pascal", "--depfile", "cust.d", "-o", "x.inc", "cust"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / "cust.d"), "x.inc: cust.scr .\ncust.scr:\n.:\n");
  ASSERT_EQ(run_panel(folder.path(), {"--lang=c", "--depfile=my.d", "my screens/cust"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / "my.d"),
            "my\\ screens/cust.h: my\\ screens/cust.scr my\\ screens\n"
            "my\\ screens/cust.scr:\nmy\\ screens:\n");
}

// Make and ninja, each driving panel generate with its depfile in one folder
// with the screen, the code and the rule: up to date after a run; an entry
// file deleted makes one more run (make does not stop for want of it), one
// created makes one run that puts its fields in the code; after each, up to
// date again. A touched input makes panel generate run and leave the code
// as it was, its time too, so nothing that depends on it is made again:
// ninja (restat) then knows it is up to date, make runs it again each time.
TEST(generate, make_and_ninja_follow_an_entry_file_that_goes_and_comes) {
  if (windows_programs) GTEST_SKIP() << "the build tools run the POSIX panel here";
  std::string command = "echo run >>runs && '" + std::string(PANEL_PATH) +
                        "' generate --lang=c --depfile=cust.d cust";
  struct tool {
    std::string program;
    const char* file;
    std::string text;
  };
  std::vector<tool> tools = {
      {find_program("make"), "Makefile", "cust.h:\n\t" + command + "\n-include cust.d\n"},
      {find_program("ninja"), "build.ninja",
       "rule gen\n  command = " + command + "\n  depfile = cust.d\n  restat = 1\nbuild cust.h: gen\n"}};
  for (const tool& t : tools) {
    if (t.program.empty()) continue;
    SCOPED_TRACE(t.file);
    scratch_folder folder;
    write_file(folder / "cust.scr", form_screen);
    write_file(folder / "cust.ent", form_entry);
    write_file(folder / t.file, t.text);
    run_options here;
    here.directory = folder.path();
    here.capture_errors = true;
    int runs = 0;
    // Builds, and says whether panel generate ran, then that a second
    // build finds nothing to do.
    auto build = [&](const char* step, bool generates, bool then_idle = true) {
      SCOPED_TRACE(step);
      // File times are kept to a clock tick: what changes next is later.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      run_result made = run_program(t.program, {"cust.h"}, here);
      ASSERT_EQ(made.exit_status, 0) << made.output << made.errors;
      runs += generates ? 1 : 0;
      std::string lines;
      for (int i = 0; i < runs; ++i) lines += "run\n";
      EXPECT_EQ(read_file(folder / "runs"), lines);
      run_result again = run_program(t.program, {"cust.h"}, here);
      EXPECT_EQ(again.exit_status, 0) << again.errors;
      if (!then_idle) lines += "run\n";
      EXPECT_EQ(read_file(folder / "runs"), lines) << "a second build generated again";
      if (!then_idle) ++runs;
    };
    build("first", true);
    EXPECT_NE(read_file(folder / "cust.h").find("cust_fields"), std::string::npos);
    fs::remove(folder / "cust.ent");
    build("entry file deleted", true);
    EXPECT_EQ(read_file(folder / "cust.h").find("cust_fields"), std::string::npos);
    build("nothing changed", false);
    write_file(folder / "cust.ent", form_entry);
    build("entry file created", true);
    EXPECT_NE(read_file(folder / "cust.h").find("cust_fields"), std::string::npos);
    const bool restat = std::string(t.file) == "build.ninja";
    const fs::file_time_type code_time = fs::last_write_time(folder / "cust.h");
    fs::last_write_time(folder / "cust.ent", fs::file_time_type::clock::now());
    build("entry file touched", true, restat);
    fs::last_write_time(folder / "cust.scr", fs::file_time_type::clock::now());
    build("screen file touched", true, restat);
    EXPECT_EQ(fs::last_write_time(folder / "cust.h"), code_time) << "the same code was written again";
  }
}

}  // namespace

namespace {

// On Windows a backslash separates folders as a slash does: `sub\form` names
// the screen in sub, its code gets the base name, and the name check advises
// running from that folder. On POSIX it is part of a file name.
TEST(generate, a_backslash_separates_folders_on_windows) {
#ifndef PANEL_WINDOWS_PROGRAMS
  GTEST_SKIP() << "a backslash is part of a file name on POSIX";
#else
  scratch_folder folder;
  fs::create_directory(folder / "sub");
  write_file(folder / "sub" / "form.scr", form_screen);
  write_file(folder / "sub" / "form.ent", form_entry);
  panel_run slash = run_panel(folder.path(), {"--lang=c", "-o", "-", "sub/form"});
  ASSERT_EQ(slash.exit_status, 0) << slash.errors;
  panel_run backslash = run_panel(folder.path(), {"--lang=c", "sub\\form"});
  ASSERT_EQ(backslash.exit_status, 0) << backslash.errors;
  EXPECT_EQ(read_file(folder / "sub" / "form.h"), slash.output);
  EXPECT_NE(slash.output.find("form_screen(void)"), std::string::npos) << slash.output;

  scratch_folder logs;
  run_options options;
  options.directory = folder.path();
  options.stderr_path = (logs / "stderr").string();
  run_result check = run_under_test(PANEL_PATH, {"check", "sub\\form"}, options);
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_NE(check.output.find("cd sub && panelpas form"), std::string::npos) << check.output;
#endif
}

}  // namespace
