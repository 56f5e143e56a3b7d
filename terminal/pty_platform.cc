#include "terminal/pty_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(PANEL_PTY_SIGNALFD)
#include <pty.h>
#elif defined(PANEL_PTY_POSIX)
#include <stdlib.h>
#include <sys/select.h>
#else
#error "the build chooses how the pty runner opens a pty: PANEL_PTY_SIGNALFD or PANEL_PTY_POSIX"
#endif

namespace terminal {

#ifdef PANEL_PTY_POSIX
namespace {

void close_keeping_errno(int fd) {
  int error_number = errno;
  ::close(fd);
  errno = error_number;
}

}  // namespace
#endif

std::string failure(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

bool add_descriptor_flags(int fd, int status_flags, int descriptor_flags) {
  int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status | status_flags) != 0) return false;
  int descriptor = ::fcntl(fd, F_GETFD);
  return descriptor >= 0 && ::fcntl(fd, F_SETFD, descriptor | descriptor_flags) == 0;
}

bool cloexec_pipe(int ends[2]) {
#ifdef PANEL_PTY_SIGNALFD
  return ::pipe2(ends, O_CLOEXEC) == 0;
#else
  // Without pipe2 the flag comes a moment late: a thread of the caller's
  // that forked just then would hand the ends on to its program.
  if (::pipe(ends) != 0) return false;
  if (add_descriptor_flags(ends[0], 0, FD_CLOEXEC) && add_descriptor_flags(ends[1], 0, FD_CLOEXEC)) {
    return true;
  }
  close_keeping_errno(ends[0]);
  close_keeping_errno(ends[1]);
  return false;
#endif
}

void report_start_failure(int fd, start_step step, int error_number) {
  start_report report{step, error_number};
  // A report that cannot be written leaves the parent with the exit status.
  while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
  }
  ::_exit(step == start_step::exec && error_number == ENOENT ? 127 : 126);
}

#ifdef PANEL_PTY_SIGNALFD

pid_t fork_on_pty(int& master, const termios* modes, const winsize& size, int report_fd) {
  // forkpty ends a new process that cannot take the pty by itself.
  (void)report_fd;
  return ::forkpty(&master, nullptr, modes, &size);
}

int wait_for(pollfd* fds, nfds_t count, int timeout_ms) { return ::poll(fds, count, timeout_ms); }

#else

namespace {

int open_retrying(const char* name, int flags) {
  int fd;
  while ((fd = ::open(name, flags)) < 0 && errno == EINTR) {
  }
  return fd;
}

}  // namespace

pid_t fork_on_pty(int& master_out, const termios* modes, const winsize& size, int report_fd) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  const char* name = nullptr;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || (name = ::ptsname(master)) == nullptr) {
    close_keeping_errno(master);
    return -1;
  }
  // ptsname's buffer may be used again by the next call: the name is kept.
  const std::string slave_name = name;
  // The modes and the size are set before the program can see the terminal.
  int slave = open_retrying(slave_name.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0 || (modes != nullptr && ::tcsetattr(slave, TCSANOW, modes) != 0) ||
      ::ioctl(slave, TIOCSWINSZ, &size) != 0) {
    if (slave >= 0) close_keeping_errno(slave);
    close_keeping_errno(master);
    return -1;
  }
  pid_t child = ::fork();
  if (child != 0) {
    close_keeping_errno(slave);
    if (child < 0) {
      close_keeping_errno(master);
      return -1;
    }
    master_out = master;
    return child;
  }

  ::close(master);
  // Opened by a session leader, the pty becomes its controlling terminal
  // where opening does that (Linux, System V); TIOCSCTTY makes it so on the
  // BSDs and macOS, and changes nothing where it already is.
  if (::setsid() < 0) report_start_failure(report_fd, start_step::terminal, errno);
  int terminal = open_retrying(slave_name.c_str(), O_RDWR);
  if (terminal < 0) report_start_failure(report_fd, start_step::terminal, errno);
#ifdef TIOCSCTTY
  if (::ioctl(terminal, TIOCSCTTY, 0) != 0) report_start_failure(report_fd, start_step::terminal, errno);
#endif
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    while (::dup2(terminal, fd) < 0) {
      if (errno != EINTR) report_start_failure(report_fd, start_step::terminal, errno);
    }
  }
  if (terminal > STDERR_FILENO) ::close(terminal);
  if (slave > STDERR_FILENO) ::close(slave);
  return 0;
}

// select rather than poll: macOS's poll does not take terminal devices.
// A pty whose other side is closed shows as readable, and the read tells.
int wait_for(pollfd* fds, nfds_t count, int timeout_ms) {
  fd_set readable, writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  int highest = -1;
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].revents = 0;
    if (fds[i].fd < 0) continue;
    if (fds[i].fd >= FD_SETSIZE) {
      errno = EINVAL;
      return -1;
    }
    if (fds[i].events & POLLIN) FD_SET(fds[i].fd, &readable);
    if (fds[i].events & POLLOUT) FD_SET(fds[i].fd, &writable);
    if (fds[i].fd > highest) highest = fds[i].fd;
  }
  timeval timeout{timeout_ms / 1000, timeout_ms % 1000 * 1000};
  if (::select(highest + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &timeout) < 0) {
    return -1;
  }
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].fd < 0) continue;
    if (FD_ISSET(fds[i].fd, &readable)) fds[i].revents |= POLLIN;
    if (FD_ISSET(fds[i].fd, &writable)) fds[i].revents |= POLLOUT;
    if (fds[i].revents != 0) ++ready;
  }
  return ready;
}

#endif

}  // namespace terminal
