// Runs the programs that a test target tests. Their paths come from the
// generated header test_paths.h (PANELPAS_PATH, ...), and so does
// PANEL_EMULATOR: empty for this build's own programs, or a command that runs
// other programs, as wine-run runs the Windows programs under Wine.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/files.h"
#include "testing/scratch.h"

namespace testing_support {

// The status with which the emulator says that it, not the program, failed.
inline constexpr int emulator_failed = 125;

// The result of `program`, through the emulator when there is one; throws
// with the emulator's message when it, not the program, failed.
inline run_result result_under_test(const std::string& program, run_result result) {
  const std::string emulator = PANEL_EMULATOR;
  if (!emulator.empty() && result.exit_status == emulator_failed)
    throw std::runtime_error(emulator + " could not run " + program + ":\n" + result.errors);
  return result;
}

// Starts `program` with `args` as start_program does, through the emulator
// when there is one; hand what its wait() returns to result_under_test.
inline running_program start_under_test(const std::string& program, const std::vector<std::string>& args,
                                        run_options options = {}) {
  const std::string emulator = PANEL_EMULATOR;
  if (emulator.empty()) return start_program(program, args, options);
  std::vector<std::string> command{program};
  command.insert(command.end(), args.begin(), args.end());
  options.capture_errors = true;
  return start_program(emulator, command, options);
}

// Runs `program` with `args` as run_program does, through the emulator when
// there is one; throws with the emulator's message when it failed.
inline run_result run_under_test(const std::string& program, const std::vector<std::string>& args,
                                 run_options options = {}) {
  return result_under_test(program, start_under_test(program, args, options).wait());
}

// Runs `program` in `folder` as run_under_test does, its standard error
// kept in a file apart from its standard output, as a terminal keeps them,
// and both returned.
inline run_result run_in_folder(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& folder) {
  scratch_folder logs;
  run_options options;
  options.directory = folder;
  options.stderr_path = (logs / "stderr").string();
  run_result result = run_under_test(program, args, options);
  result.errors = read_file(logs / "stderr");
  return result;
}

}  // namespace testing_support
