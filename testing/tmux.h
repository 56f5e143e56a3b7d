// A terminal for tests to drive as a person would: a tmux server of the
// test's own, with one pane of a given size, killed however the test ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/scratch.h"

namespace testing_support {

// A server name of the running test's own, a new one at every call.
std::string tmux_server_name();

// Waits until `done` holds, polling briefly, for at most `limit`; returns
// whether it held.
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

// The end of a run in a pane: a shell command that writes a marker at the
// start of `row`, to run after the program. tmux shows what a pane was sent
// in order, so once the marker shows, so does everything before it.
std::string end_marker_command(int row);

class tmux_pane {
 public:
  // Nothing runs until start(); `tmux` is the program's path.
  explicit tmux_pane(std::string tmux, std::string server = tmux_server_name());
  ~tmux_pane();
  tmux_pane(const tmux_pane&) = delete;
  tmux_pane& operator=(const tmux_pane&) = delete;

  // Runs `shell_command` with sh in a detached pane of `columns` by `rows`
  // in `folder`; the pane stays, showing what it left, when it ends.
  bool start(const std::filesystem::path& folder, int columns, int rows, const std::string& shell_command);

  // What the pane shows, one line per row, trailing blanks removed.
  std::string capture() const;
  // Waits until the marker of end_marker_command(row) shows.
  bool wait_for_end_marker(int row) const;
  // The cursor's column and row, counted from 1.
  std::optional<std::pair<int, int>> cursor() const;
  // The path of the pane's terminal.
  std::string tty() const;
  // Types `keys` (tmux key names such as "Up" and "Enter", or with `literal`
  // the characters as they are).
  bool send_keys(const std::vector<std::string>& keys, bool literal = false) const;
  bool resize(int columns, int rows) const;

  run_result tmux(std::vector<std::string> args) const;

 private:
  std::string tmux_;
  std::string server_;
};

}  // namespace testing_support
