// The commands of `panel`: each is declared by one function in a file of its
// own, and listed once in the table of commands.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <span>

namespace panel {

// Exit statuses that every command keeps to.
inline constexpr int exit_ok = 0;
inline constexpr int exit_findings = 1;  // or a failed run, as the command says
inline constexpr int exit_usage = 2;

// What runs a command once its command line has been parsed; returns the
// exit status.
using command_runner = std::function<int()>;

struct command {
  const char* name;
  const char* summary;  // one line, for `panel --help`
  // Declares the command's options and arguments on `app` (its own
  // subcommand) and returns what runs it with their parsed values.
  command_runner (*declare)(CLI::App& app);
};

// Every command, in the order `panel --help` lists them.
std::span<const command> commands();

// The names of the commands that drive a POSIX terminal: panel for Windows
// leaves them out, and `panel --help` says so on every system.
std::span<const char* const> posix_terminal_commands();

// Runs `panel` with its command line; returns the exit status.
int run_panel(int argc, const char* const argv[]);

}  // namespace panel
