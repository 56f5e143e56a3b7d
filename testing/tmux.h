// A tmux server of a test's own, for driving programs in a real terminal.
#pragma once

#include <string>
#include <vector>

#include "testing/scratch.h"

namespace testing_support {

class tmux_server {
 public:
  // `name` must be unique to the test: server_name_for_test() gives one.
  tmux_server(std::string tmux, std::string name) : tmux_(std::move(tmux)), name_(std::move(name)) {}
  // Kills the server, and with it whatever runs in its panes.
  ~tmux_server() { run({"kill-server"}); }
  tmux_server(const tmux_server&) = delete;
  tmux_server& operator=(const tmux_server&) = delete;

  // Runs tmux with `args` against this server, in a UTF-8 locale.
  run_result run(std::vector<std::string> args) const;

 private:
  std::string tmux_;
  std::string name_;
};

// A tmux server name made of the process id and the running test's name.
std::string server_name_for_test();

}  // namespace testing_support
