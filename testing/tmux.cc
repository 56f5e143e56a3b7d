#include "testing/tmux.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

run_result tmux_server::run(std::vector<std::string> args) const {
  args.insert(args.begin(), {"-u", "-L", name_, "-f", "/dev/null"});
  run_options options;
  options.environment = {"LC_ALL=C.UTF-8", "TERM=xterm"};
  return run_program(tmux_, args, options);
}

std::string server_name_for_test() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "panel-" + std::to_string(::getpid()) + "-" + test->name();
  for (char& c : name)
    if (c == '/') c = '-';
  return name;
}

}  // namespace testing_support
