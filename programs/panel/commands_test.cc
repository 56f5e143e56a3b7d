// Runs the built panel program for what every command shares: help,
// version, and the exit status of a usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

using testing_support::run_options;
using testing_support::run_under_test;
using testing_support::run_result;
using testing_support::scratch_folder;

// Each call gets a scratch_folder of its own as working directory, whatever options.directory the
// caller had set. A test that needs files in the working directory, or one folder across several
// calls, therefore calls run_under_test itself.
run_result panel(const std::vector<std::string>& args, run_options options = {}) {
  scratch_folder folder;
  options.directory = folder.path();
  return run_under_test(PANEL_PATH, args, options);
}

TEST(panel, help_lists_every_command_and_exits_0) {
  // The first element spells out its type because the element type of a braced list is deduced
  // from it; a bare {"-h"} alone would give the compiler nothing to deduce.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    run_result result = panel(args);
    EXPECT_EQ(result.exit_status, 0) << args[0];
    EXPECT_NE(result.output.find("Usage: panel [OPTIONS] SUBCOMMAND"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("help "), std::string::npos) << result.output;
  }
}

TEST(panel, help_names_the_commands_that_need_a_posix_terminal) {
  run_result help = panel({"--help"});
  // Expected in both builds, so it stands before the #ifdef: only the rows of the list differ by
  // system. The names come in the order of posix_terminal_table.
  EXPECT_NE(help.output.find("\nNeeding a POSIX terminal, and so not in panel for Windows: run, paint.\n"),
            std::string::npos)
      << help.output;
#ifdef PANEL_WINDOWS_PROGRAMS
  // The line break and two spaces tie the match to the start of a row, so the word run inside a
  // sentence or a summary does not count.
  EXPECT_EQ(help.output.find("\n  run "), std::string::npos) << help.output;
  // A command without a row is a usage error like any unknown word, even though the help mentions
  // its name.
  EXPECT_EQ(panel({"run", "./main"}).exit_status, 2);
#else
  EXPECT_NE(help.output.find("\n  run "), std::string::npos) << help.output;
#endif
}

// `panel --help` lists each command on one line: its name and a summary
// short enough to read at a glance; the long text is the command's own.
TEST(panel, help_gives_each_command_one_short_line) {
  run_result result = panel({"--help"});
  std::size_t list = result.output.find("\nSubcommands:\n");
  // Must stop the test here: npos plus the 14 characters of the heading wraps round to 13, and the
  // loop below would read rows from the middle of unrelated text.
  ASSERT_NE(list, std::string::npos) << result.output;
  std::istringstream lines(result.output.substr(list + std::string("\nSubcommands:\n").size()));
  std::vector<std::string> names;
  // The blank line after the last row ends the list, so whatever the help prints below it is not
  // taken for a command.
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    EXPECT_LE(line.size(), 110u) << line;
    // With "  show    draw the screen", the name begins at 2, the first space after it is at 6 and
    // the summary begins at 10. A name left alone on its line gives npos, and the assertion below
    // then stops the test before line[summary] is read out of range.
    std::size_t summary = line.find_first_not_of(' ', line.find(' ', 2));
    ASSERT_NE(summary, std::string::npos) << line;
    names.push_back(line.substr(2, line.find(' ', 2) - 2));
    // The cast is needed because islower is undefined for a negative char, which a byte above 0x7F
    // can be.
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(line[summary]))) << line;
    EXPECT_NE(line.back(), '.') << line;
  }
#ifdef PANEL_WINDOWS_PROGRAMS
  EXPECT_EQ(names, (std::vector<std::string>{"show", "check", "generate", "runtime", "convert", "help"}));
#else
  // Compares the whole list, so a row that is missing, added or moved fails. A new command goes
  // into this list, the one for Windows, or both, at its place in the table.
  EXPECT_EQ(names, (std::vector<std::string>{"show", "check", "generate", "runtime", "convert", "run", "paint", "help"}));
#endif
  // The whole story of generate is in its own help.
  run_result generate = panel({"generate", "--help"});
  EXPECT_NE(generate.output.find("Exit status: 0 when the file was written"), std::string::npos)
      << generate.output;
}

TEST(panel, help_of_one_command) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "help"}, {"help", "--help"}}) {
    run_result result = panel(args);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.output.find("Usage: panel help"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\nExit status: 0 when the help was shown"), std::string::npos) << result.output;
  }
}

// A script's author finds what each status means in the command's own help.
TEST(panel, every_command_help_tells_its_exit_status) {
  // Each status is looked for as a part of the help, so a case may give just the opening words, as
  // show does, or the full text, as run and paint do.
  struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"show", "\nExit status: 0 when the pictures were shown"},
      {"check", "\nExit status: 0 when no warning was found"},
      {"generate", "Exit status: 0 when the file was written"},
      {"help", "\nExit status: 0 when the help was shown"},
#ifndef PANEL_WINDOWS_PROGRAMS
      {"run", "\nExit status: the program's, 128 + N when signal N ended it, 127 when it cannot be"
              " found, 126 when it cannot be run, 1 when its screen could not all be passed on,"
              " 2 for a usage error."},
      {"paint", "\nExit status: 0 when the painter was quit, 1 when the terminal cannot be used"
                " (not a terminal, not UTF-8, unknown, or unable to move the cursor, as with"
                " TERM=dumb), 2 for a usage error or a file that"
                " cannot be read; ended by a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, ...), it gives"
                " the terminal back first and then ends by that signal."},
#endif
  };
  for (const auto& c : cases) {
    run_result result = panel({c.command, "--help"});
    EXPECT_EQ(result.exit_status, 0) << c.command;
    std::string text = result.output;
    // Carriage returns go first, so that a CR LF line end becomes one space and not two characters
    // the expected text lacks.
    std::erase(text, '\r');
    // CLI11 prints the footer as written; its lines may be broken anywhere.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::string expected = c.status;
    // The expected text gets the same change, so its leading line break matches as a space.
    std::replace(expected.begin(), expected.end(), '\n', ' ');
    EXPECT_NE(text.find(expected), std::string::npos) << c.command << "\n" << result.output;
  }
}

// Every command that reads a drawing tells of a screen file it cannot open
// in one form, with one exit status.
TEST(panel, every_command_reports_a_file_it_cannot_open_alike) {
  // What comes before the drawing's name in each call; the loop appends the name. convert is not
  // among them, as it takes whole file names and words its error differently.
  std::vector<std::vector<std::string>> commands{{"check"}, {"show"}, {"generate", "--lang=c"}};
#ifndef PANEL_WINDOWS_PROGRAMS
  commands.push_back({"paint"});  // it stops before it needs a terminal
#endif
  scratch_folder folder;
  // A folder with the screen file's name exists but cannot be read as a file, which gives the same
  // error whatever the user's permissions are.
  std::filesystem::create_directory(folder / "folder.scr");
  for (std::vector<std::string> args : commands) {
    args.push_back("folder");
    run_options options;
    // The folder made above must be the working directory, which the panel() helper would replace
    // with an empty one.
    options.directory = folder.path();
    options.capture_errors = true;
    run_result result = run_under_test(PANEL_PATH, args, options);
    EXPECT_EQ(result.exit_status, 2) << args[0];
    EXPECT_EQ(result.errors, "folder.scr: error: cannot open the screen file: Is a directory\n")
        << args[0];
  }
}

TEST(panel, version) {
  run_result result = panel({"--version"});
  EXPECT_EQ(result.exit_status, 0);
  // PANEL_VERSION is joined to its neighbours by the compiler, so it must be a string literal.
  EXPECT_EQ(result.output, "panel " PANEL_VERSION "\n");
}

// Help and version that cannot reach standard output fail the run, with
// one line that says so, for panel itself and for every command.
TEST(panel, help_and_version_that_cannot_be_written_exit_1) {
  std::vector<std::vector<std::string>> calls{{"--help"}, {"-h"}, {"--version"}, {"help"},
                                              {"help", "generate"}};
  for (const char* name : {"show", "check", "generate", "help"}) calls.push_back({name, "--help"});
#ifndef PANEL_WINDOWS_PROGRAMS
  for (const char* name : {"run", "paint"}) calls.push_back({name, "--help"});
#endif
  for (const std::vector<std::string>& args : calls) {
    run_options options;
    // Every write to this device fails with ENOSPC, the source of "No space left on device" in the
    // expected message.
    options.stdout_path = "/dev/full";
    options.capture_errors = true;
    run_result result = panel(args, options);
    // The message names what was asked for but begins with plain "panel:" even when the help is a
    // command's own.
    std::string what = args[0] == "--version" ? "version" : "help";
    EXPECT_EQ(result.exit_status, 1) << args[0];
    EXPECT_EQ(result.errors,
              "panel: error: cannot write the " + what + " to standard output: No space left on device\n")
        << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

TEST(panel, usage_errors_exit_2_with_one_line_on_standard_error) {
  // The prefix is checked too: under a command, option errors still begin with "panel:", while a
  // bad or missing name begins with the command, as in "panel show:". The rows that say no
  // panel.toml is found rely on panel() starting in a scratch folder.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "panel: a command is required; see 'panel --help'\n"},
      {{"frobnicate"}, "panel: 'frobnicate' is not a panel command; see 'panel --help'\n"},
      {{"--bogus"}, "panel: '--bogus' is not an option of panel; see 'panel --help'\n"},
      {{"help", "--bogus"},
       "panel: the following argument was not expected: --bogus; see 'panel help --help'\n"},
      {{"help", "frobnicate"}, "panel help: 'frobnicate' is not a panel command; see 'panel --help'\n"},
      {{"show"}, "panel show: where no panel.toml is found, NAME is required; see 'panel show --help'\n"},
      {{"check", "--no-config"},
       "panel check: with --no-config, NAME is required; see 'panel check --help'\n"},
      {{"check", "--config=panel.toml", "--no-config", "a"},
       "panel: --config excludes --no-config; see 'panel check --help'\n"},
      {{"check", "a", "--bogus"},
       "panel: the following argument was not expected: --bogus; see 'panel check --help'\n"},
      {{"generate", "--lang=c"},
       "panel generate: where no panel.toml is found, NAME is required; see 'panel generate --help'\n"},
  };
  for (const auto& c : cases) {
    run_options options;
    options.capture_errors = true;
    run_result result = panel(c.args, options);
    // back() on an empty vector is undefined, and the first case has no arguments.
    std::string shown = c.args.empty() ? "no argument" : c.args.back();
    EXPECT_EQ(result.exit_status, 2) << shown;
    // A script that reads the output must not take an error message for a result.
    EXPECT_EQ(result.output, "") << shown;
    std::string errors = result.errors;
    std::erase(errors, '\r');
    EXPECT_EQ(errors, c.message) << shown;
  }
}

#if !defined(PANEL_WINDOWS_PROGRAMS) && defined(PANEL_TERMINAL_PATH)
// paint and run are panel-terminal's: panel runs it in its place, found
// where it is installed or beside panel, and says so when it is in neither.
TEST(panel, runs_its_terminal_helper_where_installed_or_beside_it_and_names_it_when_missing) {
  namespace fs = std::filesystem;
  scratch_folder folder;
  fs::create_directories(folder / "bin");
  // A copy in a folder of its own has no helper beside it, unlike the program in the build.
  fs::copy_file(PANEL_PATH, folder / "bin" / "panel");
  // Runs the copy, in the one folder that lasts for the whole test, so helpers put there later are
  // found by the next call.
  auto run = [&](const std::vector<std::string>& args) {
    run_options options;
    options.directory = folder.path();
    options.capture_errors = true;
    return run_under_test((folder / "bin" / "panel").string(), args, options);
  };
  // Alone, panel still runs the commands of its own.
  EXPECT_EQ(run({"help", "check"}).exit_status, 0);
  // Joined as text because the message is compared character by character. It names the installed
  // place, although the place beside panel is tried as well.
  std::string missing = (folder / "bin").string() + "/" PANEL_TERMINAL_INSTALLED;
  for (const char* command : {"paint", "run"}) {
    // All three forms need the helper, since panel has no code of its own for these commands to
    // take the help from.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{command, "--help"}, {"help", command}, {"--help", command}}) {
      run_result result = run(args);
      // A missing helper is a failure of the run, not a usage error, hence 1 and not 2.
      EXPECT_EQ(result.exit_status, 1) << args[0] << " " << args[1];
      EXPECT_EQ(result.errors, "panel: error: cannot run " + missing + ", which runs 'panel " +
                                   command + "': No such file or directory\n");
      EXPECT_EQ(result.output, "");
    }
  }
  // Installed, and then beside panel as in the build: the helper's help is
  // the command's.
  fs::path installed = folder / "bin" / PANEL_TERMINAL_INSTALLED;
  // copy_file creates no folders, so the installed place needs its parent first.
  fs::create_directories(installed.parent_path());
  for (const fs::path& helper : {installed, folder / "bin" / "panel-terminal"}) {
    fs::copy_file(PANEL_TERMINAL_PATH, helper);
    for (const char* command : {"paint", "run"}) {
      run_result result = run({"help", command});
      EXPECT_EQ(result.exit_status, 0) << helper << " " << result.errors;
      // The built panel gives the reference text, so this also shows that "help paint" and "paint
      // --help" print the same.
      EXPECT_EQ(result.output, panel({command, "--help"}).output) << helper;
    }
    // Leaves one helper at a time: otherwise the second round could pass by means of the installed
    // one.
    fs::remove(helper);
  }
}
#endif

}  // namespace
