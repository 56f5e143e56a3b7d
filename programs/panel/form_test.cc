// The form data of panel generate --fields=form, the names the project file
// gives fields, and the files panel runtime writes: the real program in a
// scratch folder, its output compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_under_test.h"
#include "testing/files.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Runs the program with `folder` as its current folder, so relative names, panel.toml and default
// outputs are all looked for there.
run_result panel(const fs::path& folder, const std::vector<std::string>& args) {
  return run_in_folder(PANEL_PATH, args, folder);
}

// A small form: a labelled field, a date beside it, an unlabelled one after
// a line piece's label, and a quote in a mask.
const std::string person_screen = "  Name:                Born:\r\n  \xBA Code:\r\n";
// The columns expected below follow from these strings, counted from 1: the A marks start at 9
// after eight characters, the date at 30, and in row 2 the quoted mask at 11 and the ## at 15.
// Shifting a character here changes the numbers in several tests.
const std::string person_entry = "  Name: AAAAAAAA       Born: 99/99/99\r\n  \xBA Code: 9'9 ##\r\n";

// The initializers run width, column, row, mask, name. Names are the labels in lower case; the ##
// field has no label of its own, so it takes the one before it with _2 added. --no-config keeps a
// project file from changing the result, and --lf lets the expected text use bare line feeds.
TEST(form_data, c_declares_each_field_with_its_mask_and_name_for_the_runtime) {
  scratch_folder folder;
  write_file(folder / "person.scr", person_screen);
  write_file(folder / "person.ent", person_entry);
  run_result run = panel(folder.path(), {"generate", "--no-config", "--lang=c", "--fields=form", "--lf", "person"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  std::string code = read_file(folder / "person.h");
  EXPECT_NE(code.find("#include \"panelform.h\"\n"
                      "\n"
                      "enum { person_field_count = 4 };\n"
                      "static const struct panel_field person_fields[person_field_count] = {\n"
                      "  {8, 9, 1, \"AAAAAAAA\", \"name\"},\n"
                      "  {8, 30, 1, \"99/99/99\", \"born\"},\n"
                      "  {3, 11, 2, \"9'9\", \"code\"},\n"
                      "  {2, 15, 2, \"##\", \"code_2\"}\n"
                      "};\n"
                      "\n"
                      "PANEL_SCREEN_FUNCTION void person_screen(void)\n"),
            std::string::npos)
      << code;
  // The form data stands in for the comment block and the plain field data.
  EXPECT_EQ(code.find("DATA FIELD"), std::string::npos);
  // The runtime's own type, struct panel_field, must be the one used, with no structure declared
  // for this screen.
  EXPECT_EQ(code.find("struct person_field"), std::string::npos);
  // The include guard keeps the drawing's name in its own case.
  EXPECT_TRUE(code.starts_with("#ifndef person_SCREEN_H\n"));
}

// No --lf here, so the default CR LF shows in the expected text. The quote in the mask is doubled,
// as a Pascal string needs, yet the width stays 3, since it counts cells and not source
// characters.
TEST(form_data, pascal_declares_typed_constants_of_the_units_record) {
  scratch_folder folder;
  write_file(folder / "person.scr", person_screen);
  write_file(folder / "person.ent", person_entry);
  run_result run =
      panel(folder.path(), {"generate", "--no-config", "--lang=pascal", "--fields=form", "-o", "-", "person"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with(
      "CONST\r\n"
      "  personFieldCount = 4;\r\n"
      "  personFields: ARRAY [1..personFieldCount] OF TPanelField = (\r\n"
      "    (Width: 8; Column: 9; Row: 1; Mask: 'AAAAAAAA'; Name: 'name'),\r\n"
      "    (Width: 8; Column: 30; Row: 1; Mask: '99/99/99'; Name: 'born'),\r\n"
      "    (Width: 3; Column: 11; Row: 2; Mask: '9''9'; Name: 'code'),\r\n"
      "    (Width: 2; Column: 15; Row: 2; Mask: '##'; Name: 'code_2')\r\n"
      "  );\r\n"
      "\r\n"
      "PROCEDURE personScreen;\r\n"))
      << run.output;
}

// The count is still declared, so code that uses it compiles, while the array is left out:
// standard C has no array of zero elements.
TEST(form_data, no_entry_file_gives_a_count_of_none_and_no_array) {
  scratch_folder folder;
  write_file(folder / "plain.scr", "  Hello\r\n");
  run_result c = panel(folder.path(), {"generate", "--no-config", "--lang=c", "--fields=form", "--lf", "-o", "-", "plain"});
  EXPECT_NE(c.output.find("#include \"panelform.h\"\n\nenum { plain_field_count = 0 };\n\nPANEL_SCREEN_FUNCTION"),
            std::string::npos)
      << c.output;
  run_result pascal =
      panel(folder.path(), {"generate", "--no-config", "--lang=pascal", "--fields=form", "--lf", "-o", "-", "plain"});
  EXPECT_TRUE(pascal.output.starts_with("CONST\n  plainFieldCount = 0;\n\nPROCEDURE plainScreen;\n")) << pascal.output;
}

// The project names a field; the form key of a screen table and the
// top-level fields key work together.
TEST(form_data, the_project_file_names_fields_and_show_lists_the_names) {
  scratch_folder folder;
  write_file(folder / "person.scr", person_screen);
  write_file(folder / "person.ent", person_entry);
  // The keys are not in drawing order, and (30,1) has none, so it keeps "born" from its label.
  // Naming (11,2) also renames its neighbour: the suffix is added to the given name, which makes
  // postcode_2.
  write_file(folder / "panel.toml",
             "outputs = [\"c\"]\n"
             "fields = \"form\"\n"
             "line-ends = \"lf\"\n"
             "[screen.\"person\".fields]\n"
             "\"11,2\" = \"postcode\"\n"
             "\"9,1\" = \"full_name\"\n");
  // With neither a name nor --lang, both the screens and the outputs come from the project file,
  // here one C header.
  run_result run = panel(folder.path(), {"generate"});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  std::string code = read_file(folder / "person.h");
  EXPECT_NE(code.find("  {8, 9, 1, \"AAAAAAAA\", \"full_name\"},\n"
                      "  {8, 30, 1, \"99/99/99\", \"born\"},\n"
                      "  {3, 11, 2, \"9'9\", \"postcode\"},\n"
                      "  {2, 15, 2, \"##\", \"postcode_2\"}\n"),
            std::string::npos)
      << code;
  // The second command must arrive at the same names, the derived postcode_2 included. Only the
  // end of its output is compared, as the drawing is shown first.
  run_result shown = panel(folder.path(), {"show", "person"});
  EXPECT_TRUE(shown.output.ends_with("8-column data field at (9,1): full_name, mask AAAAAAAA\n"
                                     "8-column data field at (30,1): born, mask 99/99/99\n"
                                     "3-column data field at (11,2): postcode, mask 9'9\n"
                                     "2-column data field at (15,2): postcode_2, mask ##\n"))
      << shown.output;
}

TEST(form_data, wrong_field_names_are_told_at_their_place_and_nothing_is_written) {
  struct name_case {
    const char* what;
    std::string table;  // the lines after [screen."person".fields]
    std::string error;
  };
  // A wrong key is told at column 1, a wrong value where it starts: "9,1" with its quotes, the
  // equals sign and two blanks take eight characters, so the value is at column 9, and after
  // "30,1" at column 10. In the last case (10,1) lies inside the eight-cell field that starts at
  // (9,1), but a name has to be given for a field's first cell.
  const std::vector<name_case> cases = {
      {"no cell", "\"9-1\" = \"x\"\n",
       "panel.toml:3:1: error: 'fields' key '9-1' is no cell: it takes \"COLUMN,ROW\", such as \"21,4\", columns 1 "
       "to 80 and rows 1 to 25\n"},
      {"a row past the screen", "\"9,26\" = \"x\"\n",
       "panel.toml:3:1: error: 'fields' key '9,26' is no cell: it takes \"COLUMN,ROW\", such as \"21,4\", columns 1 "
       "to 80 and rows 1 to 25\n"},
      {"no identifier", "\"9,1\" = \"full name\"\n",
       "panel.toml:3:9: error: 'fields': 'full name' is no name a field can have (ASCII letters, digits and _, not "
       "starting with a digit, at most 40 characters)\n"},
      {"not a string", "\"9,1\" = 7\n", "panel.toml:3:9: error: 'fields' takes a field's name as a string, not an integer\n"},
      {"one name twice", "\"9,1\" = \"x\"\n\"30,1\" = \"x\"\n",
       "panel.toml:4:10: error: 'fields': 'x' names two fields, (9,1) and (30,1)\n"},
      {"no field starts there", "\"10,1\" = \"x\"\n",
       "panel.toml:3:1: error: 'fields' names 'x' for (10,1), where no data field starts\n"},
  };
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_folder folder;
    write_file(folder / "person.scr", person_screen);
    write_file(folder / "person.ent", person_entry);
    // The form setting matters for the last case, as generate compares the names with the
    // drawing's fields only for --fields=form.
    write_file(folder / "panel.toml", "fields = \"form\"\n[screen.\"person\".fields]\n" + c.table);
    run_result run = panel(folder.path(), {"generate", "--lang=c", "person"});
    EXPECT_NE(run.exit_status, 0);
    // The whole error output is compared, so a second message for the same mistake fails as well.
    EXPECT_EQ(run.errors, c.error);
    // person.h is the default output of this command, so its absence shows that the error came
    // before any writing.
    EXPECT_FALSE(fs::exists(folder / "person.h"));
  }
}

// ---- panel runtime -----------------------------------------------------------

// The runtime's sources as the repository holds them.
std::string runtime_source(const char* name) {
  // The runtime folder is a sibling of the examples folder. A trailing slash in PANEL_EXAMPLES_DIR
  // would make parent_path() give the examples folder itself.
  return read_file(fs::path(PANEL_EXAMPLES_DIR).parent_path() / "runtime" / name);
}

// Expects bare line feeds: "a\nb" becomes "a\r\nb", but a CR LF already in the text would get a
// second carriage return.
std::string with_crlf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// Holds the built-in copies to the sources in the repository, so a change to one without the other
// fails here.
TEST(runtime_command, writes_each_languages_sources_as_built_in) {
  scratch_folder folder;
  // The command does not create its output folder, as the next test shows, so it has to exist
  // first.
  fs::create_directory(folder / "c");
  run_result c = panel(folder.path(), {"runtime", "--lang=c", "-o", "c"});
  EXPECT_EQ(c.exit_status, 0) << c.errors;
  // Success is silent on both streams.
  EXPECT_EQ(c.output + c.errors, "");
  std::map<std::string, std::string> expected;
  for (const char* name : {"panelform.h", "panelform.c", "panelconio.h", "panelconio.c"})
    expected[name] = with_crlf(runtime_source(name));
  // The folder's whole content is compared as a map from name to bytes, so a file too many fails
  // like one that is missing or differs.
  EXPECT_EQ(files_of(folder / "c"), expected);
  // --lf keeps the sources' own line ends; the current folder by default.
  run_result pascal = panel(folder.path(), {"runtime", "--lang=pascal", "--lf"});
  EXPECT_EQ(pascal.exit_status, 0) << pascal.errors;
  EXPECT_EQ(read_file(folder / "panelform.pas"), runtime_source("panelform.pas"));
}

// Tells the two exit statuses apart: 1 when the files cannot be written, 2 when the command line
// is wrong.
TEST(runtime_command, a_missing_folder_or_language_writes_nothing) {
  scratch_folder folder;
  run_result missing = panel(folder.path(), {"runtime", "--lang=c", "-o", "nowhere"});
  EXPECT_EQ(missing.exit_status, 1);
  // The exact text means one message, for the first file; the command does not go on to report the
  // other three.
  EXPECT_EQ(missing.errors, "nowhere/panelform.h: error: cannot be created: No such file or directory\n");
  run_result no_language = panel(folder.path(), {"runtime"});
  EXPECT_EQ(no_language.exit_status, 2);
  EXPECT_NE(no_language.errors.find("--lang is required"), std::string::npos) << no_language.errors;
  // Checked after both runs, so neither may have left a file behind.
  EXPECT_TRUE(files_of(folder.path()).empty());
}

}  // namespace
