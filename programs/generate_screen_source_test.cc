// Runs the built programs in a scratch folder and checks what they print,
// the status they exit with and the files they leave.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "test_paths.h"
#include "testing/program_cases.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::entry_bytes;
using testing_support::program_case;
using testing_support::program_cases;
using testing_support::read_file;
using testing_support::run_options;
using testing_support::run_under_test;
using testing_support::run_result;
using testing_support::scratch_folder;
using testing_support::screen_bytes;
using testing_support::write_file;

// Runs each test once for every program in program_cases. Every test gets its own fixture object
// and with it a new scratch folder, so no files carry over from one test to the next.
class program_run : public ::testing::TestWithParam<program_case> {
 protected:
  run_result run(const std::vector<std::string>& args, run_options options = {}) {
    // Overrides whatever folder the caller's options name, so relative names in the arguments
    // resolve inside the scratch folder.
    options.directory = folder.path();
    return run_under_test(GetParam().path, args, options);
  }
  std::string output_name(const std::string& stem) const { return stem + GetParam().extension; }
  // Puts the input files for `stem` in place. A stem with folders in it needs those folders made
  // first, as the tests below do.
  void draw(const std::string& stem, bool with_entry = true) {
    write_file(folder / (stem + ".scr"), screen_bytes);
    if (with_entry) write_file(folder / (stem + ".ent"), entry_bytes);
  }

  scratch_folder folder;
};

TEST_P(program_run, no_argument_shows_usage_and_touches_nothing) {
  run_result result = run({});
  // The line ends are CR LF because the console goes through the DOS text output; the last of them
  // comes from the pattern the usage text is printed with, not from the text itself.
  EXPECT_EQ(result.output, "      Use:  " + std::string(GetParam().name) + " scrfile entfile\r\n\r\n\r\n");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_P(program_run, writes_drawing_and_field_list) {
  draw("form");
  run_result result = run({"form"});
  EXPECT_EQ(result.output, output_name("form") + " has been written.\r\n");
  EXPECT_EQ(result.exit_status, 0);
  // Compares the whole file byte for byte, so a change in layout, line ends or field list shows up
  // here.
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", true));
}

// A missing entry file must not fail the run; it only takes the field list out of the expected
// text.
TEST_P(program_run, without_entry_file_writes_no_field_list) {
  draw("form", false);
  run_result result = run({"form"});
  EXPECT_EQ(result.output, output_name("form") + " has been written.\r\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", false));
}

TEST_P(program_run, entry_path_that_is_a_folder_counts_as_absent) {
  draw("form", false);
  // On POSIX a folder can be opened for reading, so only the check on the descriptor's type makes
  // this count as absent.
  fs::create_directory(folder / "form.ent");
  EXPECT_EQ(run({"form"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", false));
}

TEST_P(program_run, only_the_first_argument_counts) {
  draw("form", false);
  // If the second argument were taken as the entry file, as the usage line may suggest, these
  // fields would appear in the output and break the comparison.
  write_file(folder / "other.ent", entry_bytes);
  EXPECT_EQ(run({"form", "other"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", false));
  EXPECT_FALSE(fs::exists(folder / output_name("other")));
}

TEST_P(program_run, replaces_an_existing_output_file) {
  draw("form");
  // The old content is 10000 bytes long, so that a tail left behind by writing over it without
  // cutting it off would break the comparison.
  write_file(folder / output_name("form"), std::string(10000, 'z'));
  EXPECT_EQ(run({"form"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", true));
}

TEST_P(program_run, missing_screen_leaves_an_old_output_untouched) {
  // The entry file is there, so the missing screen alone has to stop the run, and before the old
  // output is touched.
  write_file(folder / "form.ent", entry_bytes);
  write_file(folder / output_name("form"), "earlier run");
  run_result result = run({"form"});
  EXPECT_EQ(result.output, "Not able to open form.scr,\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read_file(folder / output_name("form")), "earlier run");
}

// A name is shown as it is, but for the characters a terminal acts on:
// these would set its title and its clipboard.
TEST_P(program_run, names_are_shown_with_control_characters_escaped) {
  // No such screen is drawn, so this checks the failure message: the escape byte must come out as
  // \e and the bell as \a.
  run_result missing = run({"q\x1b]0;FROMNAME\a"});
  EXPECT_EQ(missing.output, "Not able to open q\\e]0;FROMNAME\\a.scr,\r\n");
#ifndef PANEL_WINDOWS_PROGRAMS  // Windows file names hold no control character
  draw("t\x1b]52;c;eA==\a");
  run_result written = run({"t\x1b]52;c;eA==\a"});
  EXPECT_EQ(written.output, output_name("t\\e]52;c;eA==\\a") + " has been written.\r\n");
  EXPECT_EQ(written.exit_status, 0);
  // Only the message is escaped. The file on disk keeps the raw control characters in its name.
  EXPECT_TRUE(fs::exists(folder / output_name("t\x1b]52;c;eA==\a")));
#endif
}

// A folder in place of the screen gives the same message as a missing one, and no output may be
// started.
TEST_P(program_run, screen_path_that_is_a_folder_cannot_be_opened) {
  fs::create_directory(folder / "form.scr");
  run_result result = run({"form"});
  EXPECT_EQ(result.output, "Not able to open form.scr,\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(fs::exists(folder / output_name("form")));
}

TEST_P(program_run, extensions_are_appended_never_replaced) {
  draw("form");
  // form.scr exists, but the program adds its extension to the whole argument and so looks for
  // form.scr.scr.
  run_result result = run({"form.scr"});
  EXPECT_EQ(result.output, "Not able to open form.scr.scr,\r\n");
  // Draws form.scr.scr, which the same argument now finds; the earlier form.ent is not picked up,
  // as the entry file would be form.scr.ent.
  draw("form.scr", false);
  result = run({"form.scr"});
  EXPECT_EQ(result.output, output_name("form.scr") + " has been written.\r\n");
  EXPECT_EQ(read_file(folder / output_name("form.scr")), GetParam().expected("form.scr", false));
}

TEST_P(program_run, long_stem_with_folders_and_percent_is_taken_whole) {
  // The percent signs check that the name goes into the message as an argument and never as part
  // of the pattern, where %s and %d would be taken for placeholders.
  const std::string stem = "screens/entry/customer_address_100%s%d";
  fs::create_directories(folder / "screens/entry");
  draw(stem);
  run_result result = run({stem});
  EXPECT_EQ(result.output, output_name(stem) + " has been written.\r\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name(stem)), GetParam().expected(stem, true));
}

TEST_P(program_run, name_longer_than_the_system_allows_cannot_be_opened) {
  // One name too long for a folder entry, one too long for a path.
  std::string deep;
  while (deep.size() < 5000) deep += "n/";
  // With .scr added the first name has 304 bytes, over the usual limit of 255 for one name. The
  // second has 2500 nested folders and more than 5000 bytes, over the 4096 that Linux allows for a
  // path.
  for (const std::string& stem : {std::string(300, 'n'), deep + "form"}) {
    run_result result = run({stem});
    EXPECT_EQ(result.output, "Not able to open " + stem + ".scr,\r\n");
    EXPECT_EQ(result.exit_status, 1);
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The names must pass through arguments, file system and message without a byte changed. The last
// literal is split before its e, which would otherwise be read as another hexadecimal digit of the
// escape.
TEST_P(program_run, names_in_any_language_are_their_utf8_bytes) {
  // Latin-1 and Cyrillic letters, in a file name and in a folder's.
  for (const std::string stem : {"caf\xC3\xA9", "\xD0\xB6\xD0\xB8\xD0\xB2",
                                 "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/Gr\xC3\xBC\xC3\x9F" "e"}) {
    // For a stem without folders the parent is the scratch folder itself, which exists already,
    // and the call then does nothing.
    fs::create_directories((folder / stem).parent_path());
    draw(stem);
    run_result result = run({stem});
    EXPECT_EQ(result.output, output_name(stem) + " has been written.\r\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(folder / output_name(stem)), GetParam().expected(stem, true));
  }
}

#ifdef PANEL_WINDOWS_PROGRAMS
TEST_P(program_run, backslash_separates_folders_on_windows) {
  fs::create_directory(folder / "sub");
  // Drawn with a slash but named with a backslash on the command line: both must reach the same
  // file, while the message and the procedure keep the spelling of the argument.
  draw("sub/form");
  run_result result = run({"sub\\form"});
  EXPECT_EQ(result.output, output_name("sub\\form") + " has been written.\r\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("sub/form")), GetParam().expected("sub\\form", true));
}

TEST_P(program_run, a_device_name_cannot_name_a_screen_on_windows) {
  // Windows takes these for devices in any folder and with any extension;
  // the files of these names in the folder are never reached.
  for (const std::string stem : {"NUL", "con", "Aux", "PRN", "COM1", "lpt9", "nul.form", "sub/CON",
                                 "CONOUT$", "NUL "}) {
    fs::create_directories((folder / stem).parent_path());
    // The files are really there, so the refusal can only come from the name. In nul.form the part
    // before the first dot decides, and in "NUL " the trailing blank does not count.
    draw(stem);
    run_result result = run({stem});
    EXPECT_EQ(result.output, "Not able to open " + stem + ".scr,\r\n");
    EXPECT_EQ(result.exit_status, 1) << stem;
    EXPECT_FALSE(fs::exists(folder / output_name(stem))) << stem;
  }
  // Only the name itself is kept: these are files.
  for (const std::string stem : {"NULL", "console", "COM10", "LPT", "form.nul"}) {
    draw(stem);
    EXPECT_EQ(run({stem}).exit_status, 0) << stem;
    EXPECT_EQ(read_file(folder / output_name(stem)), GetParam().expected(stem, true));
  }
}
#else
TEST_P(program_run, backslash_is_part_of_a_posix_file_name) {
  fs::create_directory(folder / "sub");
  draw("sub/form");
  // Drawn without an entry file, unlike sub/form, so the comparison also tells which of the two
  // drawings was read.
  draw("sub\\form", false);
  EXPECT_EQ(run({"sub\\form"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("sub\\form")), GetParam().expected("sub\\form", false));
  EXPECT_FALSE(fs::exists(folder / output_name("sub/form")));
}

// The counterpart of the Windows test: here these names must open, read and write like any others.
TEST_P(program_run, windows_device_names_are_plain_files_on_posix) {
  for (const std::string stem : {"NUL", "con", "COM1"}) {
    draw(stem);
    EXPECT_EQ(run({stem}).exit_status, 0) << stem;
    EXPECT_EQ(read_file(folder / output_name(stem)), GetParam().expected(stem, true));
  }
}
#endif

TEST_P(program_run, output_that_cannot_be_created_is_reported) {
  draw("form");
  // A folder already holds the output's name, so preparing the output fails. It must still be a
  // folder after the run.
  fs::create_directory(folder / output_name("form"));
  run_result result = run({"form"});
  EXPECT_EQ(result.output, "Not able to create " + output_name("form") + ",\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(fs::is_directory(folder / output_name("form")));
}

TEST_P(program_run, full_device_is_reported_as_not_written) {
  draw("form");
  // Opening /dev/full works and only writing to it fails, so the message must say write and not
  // create. The link must survive too, rather than be replaced by a new file.
  fs::create_symlink("/dev/full", folder / output_name("form"));
  run_result result = run({"form"});
  EXPECT_EQ(result.output, "Not able to write " + output_name("form") + ",\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(fs::is_symlink(folder / output_name("form")));
}

TEST_P(program_run, half_written_file_is_removed) {
  draw("form");
  run_options options;
  // The limit lets the first bytes through and then refuses the rest, so the run fails with part
  // of the output written and has to clear that part away.
  options.file_size_limit = 40;  // less than the head and the first pair
  run_result result = run({"form"}, options);
  EXPECT_EQ(result.output, "Not able to write " + output_name("form") + ",\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(fs::exists(folder / output_name("form")));
}

TEST_P(program_run, refused_completion_line_fails_the_run) {
  draw("form");
  run_options options;
  options.stdout_path = "/dev/full";
  // The output file is complete, but the line that reports it is lost, and that alone must turn
  // the status into 1.
  EXPECT_EQ(run({"form"}, options).exit_status, 1);
  EXPECT_EQ(read_file(folder / output_name("form")), GetParam().expected("form", true));
}

TEST_P(program_run, stops_reading_a_screen_that_never_ends) {
  // A pipe that always has more to give: the run must finish anyway, having
  // read no further than its 25 rows.
  ASSERT_EQ(::mkfifo((folder / "endless.scr").c_str(), 0600), 0);
  ::signal(SIGPIPE, SIG_IGN);
  // Needs a thread of its own, because opening a pipe for writing waits until the program opens it
  // for reading.
  std::thread writer([path = folder / "endless.scr"] {
    int fd = ::open(path.c_str(), O_WRONLY);
    std::string line(100, 'x');
    line += "\r\n";
    // Ends when the program closes its end of the pipe: with SIGPIPE ignored, the write then fails
    // instead of killing the test process.
    while (fd >= 0 && ::write(fd, line.data(), line.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  run_result result = run({"endless"});
  writer.join();
  EXPECT_EQ(result.exit_status, 0);
  std::string file = read_file(folder / output_name("endless"));
  // Each line of 100 wraps into rows of 80 and 20; row 25 is a row of 80.
  std::size_t pairs = 0;
  for (std::size_t at = file.find("(1,"); at != std::string::npos; at = file.find("(1,", at + 1)) ++pairs;
  // Twelve lines fill rows 1 to 24, two rows each, and the first 80 characters of the thirteenth
  // fill row 25.
  EXPECT_EQ(pairs, 25u);
}

TEST_P(program_run, shipped_example_gives_the_shipped_output) {
  const fs::path examples = PANEL_EXAMPLES_DIR;
  // Works on copies, so that the run writes its output into the scratch folder and not over the
  // shipped one it is compared with.
  for (const char* name : {"form.scr", "form.ent"}) fs::copy_file(examples / name, folder / name);
  EXPECT_EQ(run({"form"}).exit_status, 0);
  EXPECT_EQ(read_file(folder / output_name("form")), read_file(examples / output_name("form")));
}

#ifdef PANEL_WINDOWS_PROGRAMS
// A program that Wine cannot start fails the test with Wine's message; it
// never passes for a program's exit status.
TEST(emulator, failure_to_start_is_reported_with_wines_message) {
  scratch_folder folder;
  try {
    // No such program exists, so this call must throw; coming back with a result, whatever its
    // status, is the failure.
    run_under_test((folder / "missing.exe").string(), {"form"});
    ADD_FAILURE() << "no failure reported";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("wine: "), std::string::npos) << failure.what();
  }
}
#endif

// The names from program_cases become the last part of each test's name. GoogleTest wants them
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(programs, program_run,
                         ::testing::ValuesIn(program_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
