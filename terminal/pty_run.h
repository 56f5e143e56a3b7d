// Runs a program on a pseudo-terminal of its own and relays between it and
// the caller's terminal (or files), translating between the program's code
// page 437 and the user's UTF-8 as a DOS console would show and type it.
//
// terminal/ owns panel run's pty runner: this relay, the translation of both
// byte streams (cp437_streams.h), and what the runner needs of the system
// (pty_platform.h, pty_signals.h, in a Linux and a POSIX version). It uses
// charset/, never the system layer: it is the other folder that knows which
// system it runs on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace terminal {

struct window_size {
  unsigned short rows = 25;
  unsigned short columns = 80;
};

// The size of the terminal that `fd` is open on, or nothing when it is no
// terminal or does not know its size (0 by 0).
std::optional<window_size> terminal_size(int fd);

struct pty_run_options {
  std::vector<std::string> command;  // the program (looked up on PATH) and its arguments
  window_size size;                  // of the program's terminal, whatever the user's is
  int input_fd = 0;                  // what the user types; put in raw mode while the program runs if a terminal
  int output_fd = 1;                 // where the program's screen goes
};

struct pty_run_result {
  // The program's exit status as a shell reports it: its own, 128 + N when
  // signal N ended it, 127 when it was not found and 126 when it could not
  // be run.
  int exit_status = 0;
  bool started = false;  // the program ran
  // What went wrong in the run itself, or empty: the program could not be
  // started, or its output could not all be passed on.
  std::string error;
};

// Runs `options.command` to its end. While it runs, the program's terminal
// keeps the requested size; a change of the caller's window size reaches the
// program as SIGWINCH, and SIGINT, SIGTERM, SIGHUP and SIGQUIT sent to the
// caller are passed on to it. The caller's terminal modes and signal
// settings are as they were when this returns.
pty_run_result run_on_pty(const pty_run_options& options);

}  // namespace terminal
