// panel run [--rows=N] [--columns=N] PROGRAM [ARG...]: runs a program written
// for a DOS console on a terminal of its own, showing its code page 437
// screen on the user's UTF-8 terminal.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "charset/shown_text.h"
#include "programs/panel/command.h"
#include "system/console.h"
#include "system/file_io.h"
#include "terminal/pty_run.h"

namespace panel {

namespace {

struct run_settings {
  unsigned short rows = 25;
  unsigned short columns = 80;
  std::vector<std::string> command;
};

}  // namespace

command_runner declare_run(CLI::App& app) {
  auto settings = std::make_shared<run_settings>();
  app.add_option("--rows", settings->rows, "rows of the program's terminal")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--columns", settings->columns, "columns of the program's terminal")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("PROGRAM", settings->command, "the program to run, then its arguments")
      ->required();
  // Everything after PROGRAM is its own, options too.
  app.positionals_at_end();
  app.footer(
      "Bytes 0x80 to 0xFF that the program writes show as their code page 437\n"
      "characters; escape sequences and control bytes pass unchanged. What is typed\n"
      "reaches it in code page 437, and a character that has no form there is dropped.\n"
      "Exit status: the program's, 128 + N when signal N ended it, 127 when it cannot be\n"
      "found, 126 when it cannot be run, 1 when its screen could not all be passed on,\n"
      "2 for a usage error.");
  return [settings]() {
    // A standard descriptor that is not open would be taken by the first
    // one the run opens: it reads as an empty file, or takes what is written.
    open_missing_standard_descriptors();
    terminal::pty_run_options options;
    options.command = settings->command;
    options.size = {settings->rows, settings->columns};
    options.input_fd = standard_input();
    options.output_fd = standard_output();
    if (std::optional<terminal::window_size> user = terminal::terminal_size(standard_output())) {
      if (user->rows < options.size.rows || user->columns < options.size.columns) {
        std::cerr << "panel run: warning: this terminal has " << user->columns << " columns and "
                  << user->rows << " rows, " << cp437::shown_text(settings->command[0])
                  << " gets " << options.size.columns << " by " << options.size.rows
                  << "; not all of its screen will show\n";
      }
    }
    terminal::pty_run_result result = terminal::run_on_pty(options);
    if (!result.error.empty()) {
      std::cerr << "panel run: " << cp437::shown_text(result.error) << "\n";
      if (result.started && result.exit_status == 0) return exit_failed;
    }
    return result.exit_status;
  };
}

}  // namespace panel
