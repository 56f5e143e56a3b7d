#include "terminal/pty_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/cp437_streams.h"
#include "terminal/pty_platform.h"
#include "terminal/pty_signals.h"

namespace terminal {

namespace {

// Typed bytes the program has not read yet, at most; reading from the user
// stops until it has.
constexpr std::size_t typed_ahead_limit = 64 * 1024;
constexpr std::size_t read_size = 64 * 1024;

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

// Every byte as typed, none of it acted on by the terminal: what cfmakeraw
// sets, which POSIX does not have.
termios raw_of(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The user's terminal in raw mode, so that every key reaches the program as
// it is typed, until the guard goes.
class raw_mode {
 public:
  explicit raw_mode(int fd) : fd_(fd) {
    if (::tcgetattr(fd, &saved_) != 0) return;
    is_terminal_ = true;
    termios raw = raw_of(saved_);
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
  // Gives the descriptor up without closing it.
  void release() { fd_ = -1; }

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
  relay(const pty_run_options& options, int master, pid_t child, signal_plumbing& signals,
        bool input_is_terminal)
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
    fds[count++] = {signals_.fd(), POLLIN, 0};
    int master_slot = -1, input_slot = -1;
    if (master_.get() >= 0) {
      master_slot = static_cast<int>(count);
      fds[count++] = {master_.get(), static_cast<short>(POLLIN | (to_program_.empty() ? 0 : POLLOUT)), 0};
    }
    if (input_open_ && to_program_.size() < typed_ahead_limit) {
      input_slot = static_cast<int>(count);
      fds[count++] = {options_.input_fd, POLLIN, 0};
    }
    if (wait_for(fds, count, -1) < 0) {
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
    while (int signal = signals_.next()) {
      if (signal == SIGCHLD) {
        reap(WNOHANG);
      } else if (signal == SIGWINCH) {
        // The program's console keeps its size; the signal lets a program
        // that redraws on a resize repaint what the user's terminal shows.
        // Should the size not be set, the program keeps the one it has.
        winsize size{options_.size.rows, options_.size.columns, 0, 0};
        if (master_.get() >= 0) (void)::ioctl(master_.get(), TIOCSWINSZ, &size);
        pass_on(SIGWINCH);
      } else {
        pass_on(signal);
      }
    }
  }

  // To the program and to the job in the foreground of its terminal. A
  // group that has ended (ESRCH) needs no signal; its end comes as SIGCHLD.
  void pass_on(int signal) {
    (void)::kill(-child_, signal);
    if (master_.get() < 0) return;
    pid_t foreground = ::tcgetpgrp(master_.get());
    if (foreground > 0 && foreground != child_) (void)::kill(-foreground, signal);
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
      // EIO (Linux) or an end of file (the BSDs, macOS): nothing holds the
      // program's terminal open any more.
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
      int ready = wait_for(&fd, 1, 0);
      // Where signals come through handlers, one may cut the look short.
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return;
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
  signal_plumbing& signals_;
  bool input_is_terminal_;
  std::string buffer_;
  std::string screen_;
  std::string to_program_;
  screen_translator screen_translator_;
  keyboard_translator keyboard_translator_;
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
  int start_pipe[2];
  if (!cloexec_pipe(start_pipe)) {
    result.exit_status = 126;
    result.error = failure("cannot start " + options.command[0], errno);
    return result;
  }
  descriptor report_read(start_pipe[0]), report_write(start_pipe[1]);

  // The program's terminal starts with the user's modes, where there is a
  // user's terminal, and the requested size; the user's is raw from before
  // the program starts.
  raw_mode raw(options.input_fd);
  termios user_modes = raw.saved();
  winsize size{options.size.rows, options.size.columns, 0, 0};
  int master = -1;
  pid_t child = fork_on_pty(master, raw.is_terminal() ? &user_modes : nullptr, size, start_pipe[1]);
  if (child < 0) {
    result.exit_status = 126;
    result.error = failure("cannot open a terminal for the program", errno);
    return result;
  }
  if (child == 0) {
    if (!signals.restore_for_child()) report_start_failure(start_pipe[1], start_step::signals, errno);
    ::execvp(argv[0], argv.data());
    report_start_failure(start_pipe[1], start_step::exec, errno);
  }
  descriptor master_guard(master);
  report_write.reset();
  if (!signals.start_taking()) {
    // Without SIGCHLD the relay would wait for ever: the program loses its
    // terminal instead, and its end is waited for here.
    result.error = failure("cannot receive signals", errno);
    master_guard.reset();
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = 126;
    return result;
  }
  start_report report{};
  ssize_t reported;
  while ((reported = ::read(report_read.get(), &report, sizeof report)) < 0 && errno == EINTR) {
  }
  if (reported == static_cast<ssize_t>(sizeof report)) {
    master_guard.reset();
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = report.step == start_step::exec && report.error_number == ENOENT ? 127 : 126;
    const char* what = report.step == start_step::exec      ? "cannot run "
                       : report.step == start_step::signals ? "cannot set up the signals of "
                                                            : "cannot give a terminal to ";
    result.error = failure(what + options.command[0], report.error_number);
    return result;
  }
  result.started = true;
  if (!add_descriptor_flags(master, O_NONBLOCK, FD_CLOEXEC)) {
    result.error = failure("cannot set up the program's terminal", errno);
  }

  master_guard.release();
  relay session(options, master, child, signals, raw.is_terminal());
  int status = session.run();
  result.exit_status = session.lost() ? 128 : shell_status(status);
  if (result.error.empty()) result.error = session.error();
  return result;
}

}  // namespace terminal
