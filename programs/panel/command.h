// The commands of `panel`: each is declared by one function in a file of its
// own, and listed once in the table of commands.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <span>
#include <string_view>

#include "programs/exit_status.h"

namespace panel {

// What runs a command once its command line has been parsed; returns the
// exit status.
using command_runner = std::function<int()>;

struct command {
  const char* name;
  const char* summary;  // one line, for `panel --help`
  // Declares the command's options and arguments on `app` (its own
  // subcommand) and returns what runs it with their parsed values; null
  // for a command that panel's helper program runs instead.
  command_runner (*declare)(CLI::App& app);
};

// Every command, in the order `panel --help` lists them.
std::span<const command> commands();

// The names of the commands that drive a POSIX terminal: panel for Windows
// leaves them out, and `panel --help` says so on every system.
std::span<const char* const> posix_terminal_commands();

// Writes `text`, the help or the version (`what` names it), to standard
// output; when it cannot all be written, says why on standard error and
// returns exit_failed, else exit_ok.
int show_text(std::string_view text, std::string_view what);

// Runs `panel` with its command line; returns the exit status.
int panel_main(int argc, const char* const argv[]);

}  // namespace panel
