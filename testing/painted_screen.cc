#include "testing/painted_screen.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "testing/cp437.h"
#include "testing/grid_from.h"
#include "testing/scratch.h"

namespace testing_support {

namespace fs = std::filesystem;

std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

screen_rows_text drawn_rows(std::string_view screen) {
  layout_grid grid = grid_from(screen);
  screen_rows_text rows;
  for (int row = 1; row <= rows_compared; ++row) rows.push_back(without_trailing_blanks(grid.row_text(row)));
  return rows;
}

screen_rows_text first_rows(const std::string& text) {
  screen_rows_text rows;
  std::istringstream lines(text);
  std::string line;
  while (rows.size() < rows_compared && std::getline(lines, line)) rows.push_back(without_trailing_blanks(line));
  rows.resize(rows_compared);
  return rows;
}

screen_rows_text as_utf8(screen_rows_text rows) {
  for (std::string& row : rows) row = cp437_to_utf8(row);
  return rows;
}

namespace {

// A tmux server of the test's own, killed however the test ends.
class tmux_server {
 public:
  tmux_server(std::string tmux, std::string name) : tmux_(std::move(tmux)), name_(std::move(name)) {}
  ~tmux_server() { run({"kill-server"}); }

  run_result run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-u", "-L", name_, "-f", "/dev/null"});
    run_options options;
    options.environment = {"LC_ALL=C.UTF-8", "TERM=xterm"};
    return run_program(tmux_, args, options);
  }

 private:
  std::string tmux_;
  std::string name_;
};

}  // namespace

std::optional<std::string> paint_in_terminal(const std::string& tmux, const std::string& cp437_pty,
                                             const fs::path& folder, const std::string& server_name,
                                             const std::string& command) {
  tmux_server server(tmux, server_name);
  std::string shell = "'" + cp437_pty + "' 80 26 " + command + "; touch painted; exec sleep 60";
  run_result started = server.run(
      {"new-session", "-d", "-s", "paint", "-x", "80", "-y", "26", "-c", folder.string(), shell});
  if (started.exit_status != 0) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(folder / "painted")) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run_result captured = server.run({"capture-pane", "-p", "-t", "paint"});
  if (captured.exit_status != 0) return std::nullopt;
  return captured.output;
}

}  // namespace testing_support
