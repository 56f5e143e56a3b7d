// Runs the built panel commands in a scratch folder on drawings saved by
// today's editors (UTF-8, with a byte-order mark and CR LF) and on DOS-era
// names (FORM.SCR, FORM.ENT), as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/cp437.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run_options;
using testing_support::run_program;
using testing_support::run_result;
using testing_support::scratch_folder;
using testing_support::utf8_to_cp437;
using testing_support::write_file;

run_result panel(const fs::path& folder, const std::vector<std::string>& args) {
  run_options options;
  options.directory = folder;
  options.capture_errors = true;
  return run_program(PANEL_PATH, args, options);
}

std::string lines(const std::vector<std::string>& rows, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& row : rows) text += row + end;
  return text;
}

// A box with letters beyond ASCII, as a UTF-8 editor draws it.
const std::vector<std::string> box_rows = {"╔════════════╗", "║ Müller, é ü║", "╚════════════╝"};

// The picture of `panel show`, without its first line, the file's name.
std::string picture(const run_result& shown) { return shown.output.substr(shown.output.find('\n') + 1); }

TEST(show, reads_a_utf8_drawing_as_generate_does_and_shows_its_box_and_letters) {
  scratch_folder folder;
  write_file(folder / "box.scr", "\xEF\xBB\xBF" + lines(box_rows));
  write_file(folder / "dos.scr", utf8_to_cp437(lines(box_rows)));
  run_result shown = panel(folder.path(), {"show", "--color=never", "box"});
  ASSERT_EQ(shown.exit_status, 0) << shown.errors;
  EXPECT_NE(shown.output.find("\n 1│╔════════════╗" + std::string(66, ' ') + "│\n"
                              " 2│║ Müller, é ü║" + std::string(66, ' ') + "│\n"),
            std::string::npos)
      << shown.output;
  // The same picture as the drawing saved in code page 437, which is what
  // panelpas, panelc and panel generate paint.
  EXPECT_EQ(picture(shown), picture(panel(folder.path(), {"show", "--color=never", "dos"})));
  // Read as code page 437, as asked, its bytes show one a cell.
  run_result as_bytes = panel(folder.path(), {"show", "--color=never", "--input=cp437", "box"});
  EXPECT_NE(as_bytes.output.find(" 1│∩╗┐ΓòöΓòÉΓòÉ"), std::string::npos) << as_bytes.output;
  EXPECT_EQ(panel(folder.path(), {"show", "--input=latin1", "box"}).exit_status, 2);
}

// The example drawing under DOS names, and under the names panelpas and
// panelc open, for what they write.
struct dos_names : public ::testing::Test {
  void SetUp() override {
    fs::create_directory(folder / "dos");
    fs::create_directory(folder / "classic");
    for (auto [from, dos, classic] : {std::tuple{"form.scr", "FORM.SCR", "FORM.scr"},
                                      std::tuple{"form.ent", "FORM.ENT", "FORM.ent"}}) {
      std::string bytes = read_file(fs::path(PANEL_EXAMPLES_DIR) / from);
      write_file(folder / "dos" / dos, bytes);
      write_file(folder / "classic" / classic, bytes);
    }
  }
  scratch_folder folder;
  const std::string screen_note =
      "FORM.SCR: note: panelpas and panelc look for FORM.scr and, on a case-sensitive system, do "
      "not find this file; rename it FORM.scr for them\n";
  const std::string entry_note =
      "FORM.ENT: note: panelpas and panelc look for FORM.ent and, on a case-sensitive system, do "
      "not find this file and write no fields; rename it FORM.ent for them\n";
};

TEST_F(dos_names, generate_finds_form_scr_and_form_ent_by_the_name_or_the_file) {
  for (const char* language : {"c", "pascal"}) {
    run_result classic = panel(folder / "classic", {"generate", std::string("--lang=") + language, "FORM"});
    ASSERT_EQ(classic.exit_status, 0) << classic.errors;
    std::string output = std::string("FORM.") + (language == std::string("c") ? "h" : "inc");
    for (const char* name : {"FORM", "FORM.SCR", "FORM.scr", "FORM.ENT", "FORM.ent"}) {
      fs::remove(folder / "dos" / output);
      run_result result = panel(folder / "dos", {"generate", std::string("--lang=") + language, name});
      EXPECT_EQ(result.exit_status, 0) << name << ": " << result.errors;
      EXPECT_EQ(result.errors, "") << name;
      EXPECT_EQ(read_file(folder / "dos" / output), read_file(folder / "classic" / output)) << name;
    }
  }
  run_result rule = panel(folder / "dos", {"generate", "--lang=c", "--depfile=FORM.d", "FORM"});
  ASSERT_EQ(rule.exit_status, 0) << rule.errors;
  std::string depfile = read_file(folder / "dos" / "FORM.d");
  EXPECT_NE(depfile.find("FORM.h: FORM.SCR FORM.ENT"), std::string::npos) << depfile;
}

TEST_F(dos_names, check_and_show_use_them_and_note_what_the_classic_generators_miss) {
  for (const char* name : {"FORM", "FORM.SCR", "FORM.scr", "FORM.ENT", "FORM.ent"}) {
    run_result checked = panel(folder / "dos", {"check", name});
    EXPECT_EQ(checked.exit_status, 0) << name << ": " << checked.errors;
    EXPECT_EQ(checked.output, screen_note + entry_note) << name;
  }
  run_result shown = panel(folder / "dos", {"show", "--color=never", "FORM.SCR"});
  EXPECT_EQ(shown.exit_status, 0) << shown.errors;
  EXPECT_TRUE(shown.output.starts_with("FORM.SCR\n")) << shown.output;
  EXPECT_NE(shown.output.find("\ndata fields (FORM.ENT)\n"), std::string::npos) << shown.output;
  EXPECT_TRUE(shown.output.ends_with("\n" + screen_note + entry_note)) << shown.output;
  // Where the screen has the classic name, only the entry file is noted;
  // where the classic names are there, nothing is.
  fs::rename(folder / "dos" / "FORM.SCR", folder / "dos" / "FORM.scr");
  EXPECT_EQ(panel(folder / "dos", {"check", "FORM"}).output, entry_note);
  EXPECT_EQ(panel(folder / "classic", {"check", "FORM"}).output, "");
}

TEST(names, an_extension_in_capitals_means_that_file_and_a_screen_without_a_file_is_said) {
  scratch_folder folder;
  write_file(folder / "form.scr", "Name:\r\n");
  // FORM.SCR is its own file, not FORM.SCR.scr, nor form.scr.
  run_result missing = panel(folder.path(), {"check", "FORM.SCR"});
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.errors, "FORM.SCR: error: cannot open the screen file: No such file or directory\n");
  write_file(folder / "FORM.SCR.scr", "Name:\r\n");
  EXPECT_EQ(panel(folder.path(), {"check", "FORM.SCR"}).exit_status, 2);
  // With both a lower-case and an upper-case screen, NAME is the lower-case one.
  write_file(folder / "form.SCR", "Age:\r\n");
  run_result shown = panel(folder.path(), {"show", "--color=never", "form"});
  EXPECT_TRUE(shown.output.starts_with("form.scr\n")) << shown.output;
  EXPECT_TRUE(panel(folder.path(), {"show", "--color=never", "form.SCR"}).output.starts_with("form.SCR\n"));
}

}  // namespace
