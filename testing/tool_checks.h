// GoogleTest checks shared by the tests that compile and run generated code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/painted_screen.h"
#include "testing/scratch.h"

namespace testing_support {

inline void expect_same_screen(const screen_rows_text& painted, const screen_rows_text& drawn) {
  for (int row = 0; row < rows_compared; ++row)
    EXPECT_EQ(painted[row], drawn[row]) << "row " << row + 1;
}

// Runs a tool that must succeed, failing the test with its output if not.
inline bool run_tool(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, std::string* output = nullptr) {
  run_options options;
  options.directory = folder;
  run_result result = run_program(program, args, options);
  if (output != nullptr) *output = result.output;
  EXPECT_EQ(result.exit_status, 0) << program << " failed:\n" << result.output;
  return result.exit_status == 0;
}

// A tmux server name of the running test's own.
inline std::string server_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "panel-" + std::to_string(::getpid()) + "-" + test->name();
  for (char& c : name)
    if (c == '/') c = '-';
  return name;
}

}  // namespace testing_support
