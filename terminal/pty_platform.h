// The parts of the pty runner that differ from one system to another,
// besides its signals (terminal/pty_signals.h): how a pty is had and a
// program started on it, and how the relay waits. The build picks one way
// (cmake/pty_support.cmake): Linux's forkpty and poll, or POSIX's
// posix_openpt and select, which takes terminals on every system.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#include <string>

namespace terminal {

// `what`, a colon and the system's message for `error_number`.
std::string failure(const std::string& what, int error_number);

// Adds file status flags (O_...) and descriptor flags (FD_...) to those of
// `fd`; false, errno set, when they cannot be set.
bool add_descriptor_flags(int fd, int status_flags, int descriptor_flags);

// A pipe whose both ends close on exec; false, errno set, on failure.
bool cloexec_pipe(int ends[2]);

// The step at which a new process failed to become the program.
enum class start_step : int { terminal = 1, signals = 2, exec = 3 };

// What a new process writes to its parent when it cannot become the
// program; exec closes the pipe with nothing written.
struct start_report {
  start_step step;
  int error_number;
};

// In a new process: writes `step` and `error_number` to `fd` and ends, 127
// for a program not found and 126 for any other failure.
[[noreturn]] void report_start_failure(int fd, start_step step, int error_number);

// Opens a pty whose other side has `modes` (where given) and `size`, and
// forks, as forkpty does. Returns -1, errno set, when there is no pty or no
// new process; 0 in the new process, which leads a session of its own with
// the pty as its controlling terminal and standard descriptors; in the
// parent the new process's id, with `master` the parent's side of the pty.
// A new process that cannot take the pty ends, and says why
// on `report_fd` where the system's way of starting it lets it.
pid_t fork_on_pty(int& master, const termios* modes, const winsize& size, int report_fd);

// Waits for `fds` as poll does, for up to `timeout_ms` milliseconds (-1:
// without a limit); -1, errno set (EINTR too), on failure.
int wait_for(pollfd* fds, nfds_t count, int timeout_ms);

}  // namespace terminal
