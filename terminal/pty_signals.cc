#include "terminal/pty_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "terminal/pty_platform.h"

#if defined(PANEL_PTY_SIGNALFD)
#include <sys/signalfd.h>
#elif defined(PANEL_PTY_POSIX)
#include <atomic>
#else
#error "the build chooses how signals reach the pty runner: PANEL_PTY_SIGNALFD or PANEL_PTY_POSIX"
#endif

namespace terminal {

namespace {

constexpr int taken_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGWINCH};
static_assert(std::size(taken_signals) == signal_plumbing::taken_count);

#ifdef PANEL_PTY_POSIX
// What the handlers share with the relay: whether each signal came, and
// where to write the byte that wakes the relay's wait. Nothing else may be
// touched from a handler.
std::atomic<int> wake_fd{-1};
std::atomic<bool> arrived[signal_plumbing::taken_count];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void note_arrival(int signal) {
  int saved_errno = errno;
  for (int i = 0; i < signal_plumbing::taken_count; ++i) {
    if (taken_signals[i] == signal) arrived[i].store(true);
  }
  int fd = wake_fd.load();
  if (fd >= 0) {
    // The flag is set first, so the relay, which empties the pipe before it
    // looks at the flags, cannot miss it. A full pipe wakes it anyway.
    char byte = 1;
    ssize_t ignored = ::write(fd, &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}
#endif

}  // namespace

signal_plumbing::signal_plumbing() {
  sigemptyset(&taken_);
  for (int signal : taken_signals) sigaddset(&taken_, signal);
#ifdef PANEL_PTY_POSIX
  if (wake_fd.load() >= 0) {
    error_ = "cannot receive signals: another program is being run";
    return;
  }
  int ends[2];
  if (::pipe(ends) != 0) {
    error_ = failure("cannot receive signals", errno);
    return;
  }
  read_fd_ = ends[0];
  write_fd_ = ends[1];
  if (!add_descriptor_flags(read_fd_, O_NONBLOCK, FD_CLOEXEC) ||
      !add_descriptor_flags(write_fd_, O_NONBLOCK, FD_CLOEXEC)) {
    error_ = failure("cannot receive signals", errno);
    put_back();
    return;
  }
#endif
  // Held back until the program is started, so that the child never runs
  // the relay's part.
  if (::sigprocmask(SIG_BLOCK, &taken_, &saved_mask_) != 0) {
    error_ = failure("cannot block signals", errno);
    put_back();
    return;
  }
  masked_ = true;
#if defined(PANEL_PTY_SIGNALFD)
  read_fd_ = ::signalfd(-1, &taken_, SFD_NONBLOCK | SFD_CLOEXEC);
  if (read_fd_ < 0) {
    error_ = failure("cannot receive signals", errno);
    put_back();
  }
#else
  for (std::atomic<bool>& flag : arrived) flag.store(false);
  wake_fd.store(write_fd_);
  struct sigaction action {};
  action.sa_handler = note_arrival;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < taken_count; ++i) {
    if (::sigaction(taken_signals[i], &action, &saved_actions_[i]) != 0) {
      error_ = failure("cannot receive signals", errno);
      put_back();
      return;
    }
    handled_[i] = true;
  }
#endif
}

signal_plumbing::~signal_plumbing() { put_back(); }

void signal_plumbing::put_back() {
  // The caller's handlers go back before the pipe they would write to is
  // closed, and the mask last, so a signal that came meanwhile meets them.
  for (int i = 0; i < taken_count; ++i) {
    if (handled_[i]) ::sigaction(taken_signals[i], &saved_actions_[i], nullptr);
    handled_[i] = false;
  }
#ifdef PANEL_PTY_POSIX
  if (write_fd_ >= 0 && wake_fd.load() == write_fd_) wake_fd.store(-1);
#endif
  if (pipe_ignored_) ::sigaction(SIGPIPE, &saved_pipe_, nullptr);
  pipe_ignored_ = false;
  if (masked_) ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  masked_ = false;
  for (int* fd : {&read_fd_, &write_fd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

int signal_plumbing::next() {
#if defined(PANEL_PTY_SIGNALFD)
  signalfd_siginfo info;
  for (;;) {
    ssize_t count = ::read(read_fd_, &info, sizeof info);
    if (count < 0 && errno == EINTR) continue;
    if (count != static_cast<ssize_t>(sizeof info)) return 0;  // EAGAIN: all taken
    return static_cast<int>(info.ssi_signo);
  }
#else
  char bytes[64];
  for (;;) {
    ssize_t count = ::read(read_fd_, bytes, sizeof bytes);
    if (count > 0 || (count < 0 && errno == EINTR)) continue;
    break;  // EAGAIN: the pipe is empty
  }
  for (int i = 0; i < taken_count; ++i) {
    if (arrived[i].exchange(false)) return taken_signals[i];
  }
  return 0;
#endif
}

bool signal_plumbing::start_taking() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (::sigaction(SIGPIPE, &ignore, &saved_pipe_) != 0) return false;
  pipe_ignored_ = true;
#ifdef PANEL_PTY_POSIX
  // The signals that came while they were held back reach the handlers now.
  if (::sigprocmask(SIG_UNBLOCK, &taken_, nullptr) != 0) return false;
#endif
  return true;
}

bool signal_plumbing::restore_for_child() const {
  for (int i = 0; i < taken_count; ++i) {
    if (handled_[i] && ::sigaction(taken_signals[i], &saved_actions_[i], nullptr) != 0) return false;
  }
  return ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr) == 0;
}

}  // namespace terminal
