/*
 * Drives a private tmux server by running one tmux command for each operation. start() creates a
 * session named test, which the later commands target, so it has to come first. A test then sends
 * keys or resizes, polls until the screen shows what it expects, and reads it back as text; the
 * destructor kills the server.
 */
#include "testing/tmux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

namespace testing_support {

std::string tmux_server_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test_name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "";
  // The name becomes a socket path, which may not be longer than about 100
  // bytes, and the names of parameterized tests easily are.
  char hash[17];
  // Sixteen hex digits and the terminating null fill the 17 bytes exactly. Outside a running test
  // the empty name is hashed.
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(test_name));
  // A server that was told to go may still be going when the next pane
  // starts, so no name is ever given twice, even to a test run again in the
  // same process (--gtest_repeat).
  static std::atomic<unsigned> names_given = 0;
  return "panel-" + std::to_string(::getpid()) + "-" + hash + "-" + std::to_string(names_given++);
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// limit. A slow done() can overrun the limit, which is checked only between calls.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

namespace {

const char end_marker[] = "[end of run]";

}  // namespace

// Row 5 gives printf '\033[5;1H[end of run]'; the shell's printf turns \033 into the escape that
// moves the cursor. The marker stands in a quoted format, so it must hold no quote, percent sign
// or backslash.
std::string end_marker_command(int row) {
  return "printf '\\033[" + std::to_string(row) + ";1H" + end_marker + "'";
}

tmux_pane::tmux_pane(std::string tmux, std::string server) : tmux_(std::move(tmux)), server_(std::move(server)) {}

tmux_pane::~tmux_pane() { tmux({"kill-server"}); }

run_result tmux_pane::tmux(std::vector<std::string> args) const {
  // These options must precede the tmux command. -L picks this object's own server, and /dev/null
  // keeps the user's configuration out.
  args.insert(args.begin(), {"-u", "-L", server_, "-f", "/dev/null"});
  run_options options;
  options.environment = {"LC_ALL=C.UTF-8", "TERM=xterm"};
  return run_program(tmux_, args, options);
}

// True means that tmux made the session, not that the command has finished. The newline lets sleep
// follow whatever status the command returns.
bool tmux_pane::start(const std::filesystem::path& folder, int columns, int rows,
                      const std::string& shell_command) {
  // The pane stays, showing what the command left, until the server goes.
  run_result started = tmux({"new-session", "-d", "-s", "test", "-x", std::to_string(columns), "-y",
                             std::to_string(rows), "-c", folder.string(), shell_command + "\nexec sleep 3600"});
  return started.exit_status == 0;
}

std::string tmux_pane::capture() const {
  run_result captured = tmux({"capture-pane", "-p", "-t", "test"});
  std::istringstream lines(captured.output);
  std::string line, text;
  while (std::getline(lines, line)) {
    // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

bool tmux_pane::wait_for_end_marker(int row) const {
  return wait_until([&] {
    std::istringstream lines(capture());
    std::string line;
    for (int i = 0; i < row && std::getline(lines, line); ++i) {
    }
    // The match is exact: text left to the right of the marker on that row prevents it, while
    // trailing blanks are already gone.
    return line == end_marker;
  });
}

std::optional<std::pair<int, int>> tmux_pane::cursor() const {
  run_result shown = tmux({"display-message", "-p", "-t", "test", "#{cursor_x} #{cursor_y}"});
  int x, y;
  std::istringstream numbers(shown.output);
  if (shown.exit_status != 0 || !(numbers >> x >> y)) return std::nullopt;
  // tmux counts from 0, so "4 2" becomes column 5, row 3.
  return std::pair{x + 1, y + 1};
}

std::string tmux_pane::tty() const {
  run_result shown = tmux({"display-message", "-p", "-t", "test", "#{pane_tty}"});
  std::string path = shown.output;
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

bool tmux_pane::send_keys(const std::vector<std::string>& keys, bool literal) const {
  std::vector<std::string> args{"send-keys", "-t", "test"};
  // -l has to come before the keys to be read as an option.
  if (literal) args.push_back("-l");
  args.insert(args.end(), keys.begin(), keys.end());
  return tmux(args).exit_status == 0;
}

bool tmux_pane::resize(int columns, int rows) const {
  return tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)})
             .exit_status == 0;
}

}  // namespace testing_support
