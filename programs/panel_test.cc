// Runs the built panel program for what every command shares: help,
// version, and the exit status of a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

using testing_support::run_options;
using testing_support::run_under_test;
using testing_support::run_result;
using testing_support::scratch_folder;

// Each test goes through this helper, which runs the program once with the given arguments and
// hands back its exit status and output. A new scratch folder serves as the working directory of
// each run, and it stays in scope until the run has returned.
run_result panel(const std::vector<std::string>& args) {
  scratch_folder folder;
  run_options options;
  options.directory = folder.path();
  return run_under_test(PANEL_PATH, args, options);
}

TEST(panel, help_lists_every_command_and_exits_0) {
  // The first element spells out its type so that the braced list can be deduced; the bare braces
  // after it then convert to the same vector type.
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
  EXPECT_NE(help.output.find("\nNeeding a POSIX terminal, and so not in panel for Windows: run, paint.\n"),
            std::string::npos)
      << help.output;
#ifdef PANEL_WINDOWS_PROGRAMS
  // The line break and indent match only a row of the command list, since the sentence checked
  // above names run in either build.
  EXPECT_EQ(help.output.find("\n  run "), std::string::npos) << help.output;
  EXPECT_EQ(panel({"run", "./main"}).exit_status, 2);
#else
  EXPECT_NE(help.output.find("\n  run "), std::string::npos) << help.output;
#endif
}

TEST(panel, help_of_one_command) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "help"}, {"help", "--help"}}) {
    run_result result = panel(args);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.output.find("Usage: panel help"), std::string::npos) << result.output;
  }
}

TEST(panel, version) {
  run_result result = panel({"--version"});
  EXPECT_EQ(result.exit_status, 0);
  // Literal concatenation needs PANEL_VERSION to be a string literal. The whole output is
  // compared, so an extra line fails.
  EXPECT_EQ(result.output, "panel " PANEL_VERSION "\n");
}

TEST(panel, usage_errors_exit_2_and_print_nothing_on_standard_output) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"frobnicate"}, {"--bogus"},
                                               {"help", "--bogus"}, {"help", "frobnicate"}}) {
    run_result result = panel(args);
    // The empty list, a run without arguments, has no last element to name.
    EXPECT_EQ(result.exit_status, 2) << (args.empty() ? "no argument" : args.back());
    EXPECT_EQ(result.output, "");
  }
}

}  // namespace
