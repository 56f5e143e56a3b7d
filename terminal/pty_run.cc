#include "terminal/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal/cp437_streams.h"

namespace terminal {

namespace {

// The signals the relay handles itself while the program runs.
constexpr int passed_on_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Typed bytes the program has not read yet, at most; reading from the user
// stops until it has.
constexpr std::size_t typed_ahead_limit = 64 * 1024;
constexpr std::size_t read_size = 64 * 1024;

std::string failure(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

int shell_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 128;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Blocks the relay's signals so that they arrive on a descriptor instead,
// ignores SIGPIPE (a closed output is an error, not an end), and puts all of
// it back when it goes.
class signal_plumbing {
 public:
  signal_plumbing() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : passed_on_signals) sigaddset(&set, signal);
    sigaddset(&set, SIGCHLD);
    sigaddset(&set, SIGWINCH);
    if (::sigprocmask(SIG_BLOCK, &set, &saved_mask_) != 0) {
      error_ = failure("cannot block signals", errno);
      return;
    }
    masked_ = true;
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) error_ = failure("cannot receive signals", errno);
  }
  ~signal_plumbing() {
    if (fd_ >= 0) ::close(fd_);
    if (pipe_ignored_) ::sigaction(SIGPIPE, &saved_pipe_, nullptr);
    if (masked_) ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  signal_plumbing(const signal_plumbing&) = delete;
  signal_plumbing& operator=(const signal_plumbing&) = delete;

  // In the parent only: the program gets SIGPIPE's default back with exec.
  void ignore_broken_pipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    pipe_ignored_ = ::sigaction(SIGPIPE, &ignore, &saved_pipe_) == 0;
  }

  // In the child, before exec: the mask the caller had.
  void restore_mask_for_child() const { ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr); }

  int fd() const { return fd_; }
  const std::string& error() const { return error_; }

 private:
  sigset_t saved_mask_{};
  struct sigaction saved_pipe_ {};
  bool masked_ = false;
  bool pipe_ignored_ = false;
  int fd_ = -1;
  std::string error_;
};

// The user's terminal in raw mode, so that every key reaches the program as
// it is typed, until the guard goes.
class raw_mode {
 public:
  explicit raw_mode(int fd) : fd_(fd) {
    if (::tcgetattr(fd, &saved_) != 0) return;
    is_terminal_ = true;
    termios raw = saved_;
    ::cfmakeraw(&raw);
    changed_ = ::tcsetattr(fd, TCSANOW, &raw) == 0;
  }
  ~raw_mode() {
    if (!changed_) return;
    while (::tcsetattr(fd_, TCSADRAIN, &saved_) != 0 && errno == EINTR) {
    }
  }
  raw_mode(const raw_mode&) = delete;
  raw_mode& operator=(const raw_mode&) = delete;

  bool is_terminal() const { return is_terminal_; }
  const termios& saved() const { return saved_; }

 private:
  int fd_;
  termios saved_{};
  bool is_terminal_ = false;
  bool changed_ = false;
};

class descriptor {
 public:
  explicit descriptor(int fd = -1) : fd_(fd) {}
  ~descriptor() { reset(); }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Everything exec needs, made before the fork.
std::vector<char*> argv_of(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The relay between the program's terminal and the user's.
class relay {
 public:
  relay(const pty_run_options& options, int master, pid_t child, int signals, bool input_is_terminal)
      : options_(options), master_(master), child_(child), signals_(signals),
        input_is_terminal_(input_is_terminal) {
    buffer_.resize(read_size);
  }

  // Relays until the program has ended; returns its wait status.
  int run() {
    while (!child_done_) {
      if (!poll_once()) break;
    }
    if (!child_done_) wait_blocking();
    if (master_.get() >= 0) drain_screen();
    return status_;
  }

  const std::string& error() const { return error_; }

 private:
  bool poll_once() {
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {signals_, POLLIN, 0};
    int master_slot = -1, input_slot = -1;
    if (master_.get() >= 0) {
      master_slot = static_cast<int>(count);
      fds[count++] = {master_.get(), static_cast<short>(POLLIN | (to_program_.empty() ? 0 : POLLOUT)), 0};
    }
    if (input_open_ && to_program_.size() < typed_ahead_limit) {
      input_slot = static_cast<int>(count);
      fds[count++] = {options_.input_fd, POLLIN, 0};
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) return true;
      error_ = failure("cannot wait for the program", errno);
      return false;
    }
    if (fds[0].revents != 0) take_signals();
    if (master_slot >= 0 && fds[master_slot].revents != 0 && master_.get() >= 0) {
      if (fds[master_slot].revents & (POLLIN | POLLHUP | POLLERR)) read_screen();
      if (master_.get() >= 0 && (fds[master_slot].revents & POLLOUT)) write_typed();
    }
    if (input_slot >= 0 && fds[input_slot].revents != 0) read_typed();
    if (end_of_input_pending_ && to_program_.empty() && master_.get() >= 0) send_end_of_input();
    return true;
  }

  void take_signals() {
    signalfd_siginfo info;
    for (;;) {
      ssize_t count = ::read(signals_, &info, sizeof info);
      if (count != static_cast<ssize_t>(sizeof info)) return;  // EAGAIN: all taken
      int signal = static_cast<int>(info.ssi_signo);
      if (signal == SIGCHLD) {
        reap(WNOHANG);
      } else if (signal == SIGWINCH) {
        // The program's console keeps its size; the signal lets a program
        // that redraws on a resize repaint what the user's terminal shows.
        if (master_.get() >= 0) ::ioctl(master_.get(), TIOCSWINSZ, &requested_size());
        pass_on(SIGWINCH);
      } else {
        pass_on(signal);
      }
    }
  }

  const winsize& requested_size() {
    size_ = winsize{options_.size.rows, options_.size.columns, 0, 0};
    return size_;
  }

  // To the program and to the job in the foreground of its terminal.
  void pass_on(int signal) {
    ::kill(-child_, signal);
    if (master_.get() < 0) return;
    pid_t foreground = ::tcgetpgrp(master_.get());
    if (foreground > 0 && foreground != child_) ::kill(-foreground, signal);
  }

  void reap(int flags) {
    int status;
    pid_t done;
    while ((done = ::waitpid(child_, &status, flags)) < 0 && errno == EINTR) {
    }
    if (done == child_) {
      status_ = status;
      child_done_ = true;
    } else if (done < 0) {
      error_ = failure("cannot wait for the program", errno);
      child_done_ = true;
      status_ = 0;
      lost_ = true;
    }
  }

  void wait_blocking() {
    // The relay failed; the program loses its terminal and ends.
    master_.reset();
    reap(0);
  }

  // Returns false when the program's terminal is closed.
  bool read_screen() {
    ssize_t count = ::read(master_.get(), buffer_.data(), buffer_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (count <= 0) {
      // EIO: nothing holds the program's terminal open any more.
      master_.reset();
      return false;
    }
    screen_.clear();
    screen_translator_.translate({buffer_.data(), static_cast<std::size_t>(count)}, screen_);
    if (!write_all(options_.output_fd, screen_)) {
      if (error_.empty()) error_ = failure("cannot write the program's screen", errno);
      // Like a closed terminal window: the program gets a hangup.
      master_.reset();
      return false;
    }
    return true;
  }

  // What the program wrote before it ended and is still to be shown.
  void drain_screen() {
    for (int reads = 0; reads < 1024 && master_.get() >= 0; ++reads) {
      pollfd fd{master_.get(), POLLIN, 0};
      if (::poll(&fd, 1, 0) <= 0) return;
      if (!read_screen()) return;
    }
  }

  void write_typed() {
    ssize_t count = ::write(master_.get(), to_program_.data(), to_program_.size());
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) return;
      to_program_.clear();  // the program's side is gone
      end_of_input_pending_ = false;
      return;
    }
    to_program_.erase(0, static_cast<std::size_t>(count));
  }

  void read_typed() {
    ssize_t count = ::read(options_.input_fd, buffer_.data(), buffer_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count > 0) {
      keyboard_translator_.translate({buffer_.data(), static_cast<std::size_t>(count)}, to_program_);
      return;
    }
    keyboard_translator_.finish(to_program_);
    input_open_ = false;
    // Input from a file or a pipe ends as a typed end of file would.
    end_of_input_pending_ = count == 0 && !input_is_terminal_;
  }

  // The terminal's end-of-file character, where the program reads lines.
  void send_end_of_input() {
    end_of_input_pending_ = false;
    termios modes;
    if (::tcgetattr(master_.get(), &modes) != 0 || (modes.c_lflag & ICANON) == 0) return;
    to_program_ += static_cast<char>(modes.c_cc[VEOF]);
  }

 public:
  bool lost() const { return lost_; }

 private:
  const pty_run_options& options_;
  descriptor master_;
  pid_t child_;
  int signals_;
  bool input_is_terminal_;
  std::string buffer_;
  std::string screen_;
  std::string to_program_;
  screen_translator screen_translator_;
  keyboard_translator keyboard_translator_;
  winsize size_{};
  bool input_open_ = true;
  bool end_of_input_pending_ = false;
  bool child_done_ = false;
  bool lost_ = false;
  int status_ = 0;
  std::string error_;
};

}  // namespace

std::optional<window_size> terminal_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return window_size{size.ws_row, size.ws_col};
}

pty_run_result run_on_pty(const pty_run_options& options) {
  pty_run_result result;
  if (options.command.empty()) {
    result.exit_status = 127;
    result.error = "no program to run";
    return result;
  }
  std::vector<char*> argv = argv_of(options.command);
  signal_plumbing signals;
  if (!signals.error().empty()) {
    result.exit_status = 126;
    result.error = signals.error();
    return result;
  }
  int exec_report[2];
  if (::pipe2(exec_report, O_CLOEXEC) != 0) {
    result.exit_status = 126;
    result.error = failure("cannot start " + options.command[0], errno);
    return result;
  }
  descriptor report_read(exec_report[0]), report_write(exec_report[1]);

  // The program's terminal starts with the user's modes, where there is a
  // user's terminal, and the requested size; the user's is raw from before
  // the program starts.
  raw_mode raw(options.input_fd);
  termios user_modes = raw.saved();
  winsize size{options.size.rows, options.size.columns, 0, 0};
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, raw.is_terminal() ? &user_modes : nullptr, &size);
  if (child < 0) {
    result.exit_status = 126;
    result.error = failure("cannot open a terminal for the program", errno);
    return result;
  }
  if (child == 0) {
    signals.restore_mask_for_child();
    ::execvp(argv[0], argv.data());
    int error_number = errno;
    ssize_t ignored = ::write(exec_report[1], &error_number, sizeof error_number);
    (void)ignored;
    ::_exit(error_number == ENOENT ? 127 : 126);
  }
  signals.ignore_broken_pipes();
  report_write.reset();
  int exec_error = 0;
  ssize_t reported;
  while ((reported = ::read(report_read.get(), &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  if (reported == static_cast<ssize_t>(sizeof exec_error)) {
    ::close(master);
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = exec_error == ENOENT ? 127 : 126;
    result.error = failure("cannot run " + options.command[0], exec_error);
    return result;
  }
  result.started = true;
  if (::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0 ||
      ::fcntl(master, F_SETFD, FD_CLOEXEC) != 0) {
    result.error = failure("cannot set up the program's terminal", errno);
  }

  relay session(options, master, child, signals.fd(), raw.is_terminal());
  int status = session.run();
  result.exit_status = session.lost() ? 128 : shell_status(status);
  if (result.error.empty()) result.error = session.error();
  return result;
}

}  // namespace terminal
