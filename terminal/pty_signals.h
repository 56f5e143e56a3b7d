// The signals the pty runner answers while a program runs, taken out of
// their usual asynchronous delivery so that the relay's one wait sees them
// beside the program's terminal and the user's. Built one of two ways, as
// the build found (cmake/pty_support.cmake): through Linux's signalfd, or,
// on any POSIX system, through handlers that write to a pipe of their own.
#pragma once

#include <signal.h>

#include <string>

namespace terminal {

// While it lives, SIGINT, SIGTERM, SIGHUP, SIGQUIT (to be passed on),
// SIGCHLD and SIGWINCH are taken here rather than acted on; it puts the
// caller's settings back as it goes. Signal settings belong to the whole
// process, so one lives at a time.
class signal_plumbing {
 public:
  // Takes the signals over, held back until start_taking(); on failure
  // error() says why and the caller's settings are as they were.
  signal_plumbing();
  ~signal_plumbing();
  signal_plumbing(const signal_plumbing&) = delete;
  signal_plumbing& operator=(const signal_plumbing&) = delete;

  // Why the signals could not be taken over, or empty.
  const std::string& error() const { return error_; }

  // Readable when a signal may be waiting for next().
  int fd() const { return read_fd_; }

  // The next signal that arrived, or 0 when none is waiting.
  int next();

  // In the parent, after the fork: from here on signals are taken as they
  // come, and a closed output is an error, not an end (SIGPIPE ignored).
  // False, errno set, when that cannot be done.
  bool start_taking();

  // In the child, before exec: the caller's signal settings, as if the
  // plumbing had never been there. Safe between fork and exec; false, errno
  // set, when they cannot be put back.
  bool restore_for_child() const;

  static constexpr int taken_count = 6;  // the signals listed above

 private:
  void put_back();

  sigset_t taken_{};
  sigset_t saved_mask_{};
  struct sigaction saved_pipe_ {};
  bool masked_ = false;
  bool pipe_ignored_ = false;
  int read_fd_ = -1;
  // Where the signals come through handlers and a pipe: what the caller had.
  struct sigaction saved_actions_[taken_count]{};
  bool handled_[taken_count]{};
  int write_fd_ = -1;
  std::string error_;
};

}  // namespace terminal
