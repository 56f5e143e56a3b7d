// run_on_pty in the caller's own process: what it does to the caller's
// signal settings, and what the program gets of them. Each test runs in a
// process of its own, so the settings it makes go with it.
#include "terminal/pty_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using terminal::pty_run_options;
using terminal::pty_run_result;
using terminal::run_on_pty;

void note(int) {}

// The signals whose settings the runner changes while it runs.
const int changed_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGWINCH, SIGPIPE};

struct signal_settings {
  std::vector<void (*)(int)> handlers;
  std::vector<int> flags;
  std::vector<bool> blocked;  // every signal from 1 to 31
};

signal_settings current_settings() {
  signal_settings settings;
  for (int signal : changed_signals) {
    struct sigaction action {};
    EXPECT_EQ(::sigaction(signal, nullptr, &action), 0);
    settings.handlers.push_back(action.sa_handler);
    settings.flags.push_back(action.sa_flags & (SA_RESTART | SA_NOCLDSTOP));
  }
  sigset_t mask;
  EXPECT_EQ(::sigprocmask(SIG_SETMASK, nullptr, &mask), 0);
  for (int signal = 1; signal < 32; ++signal) {
    settings.blocked.push_back(sigismember(&mask, signal) == 1);
  }
  return settings;
}

void set_action(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(signal, &action, nullptr), 0);
}

void set_blocked(int signal, bool blocked) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ASSERT_EQ(::sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr), 0);
}

// Runs `command` with nothing to read and its screen thrown away.
pty_run_result run_quietly(const std::vector<std::string>& command) {
  pty_run_options options;
  options.command = command;
  options.input_fd = ::open("/dev/null", O_RDONLY);
  options.output_fd = ::open("/dev/null", O_WRONLY);
  EXPECT_GE(options.input_fd, 0);
  EXPECT_GE(options.output_fd, 0);
  pty_run_result result = run_on_pty(options);
  ::close(options.input_fd);
  ::close(options.output_fd);
  return result;
}

TEST(run_on_pty, leaves_the_callers_signal_settings_as_they_were_however_the_run_ends) {
  // Settings of every kind on the signals the runner takes over: ignored,
  // caught with and without flags, default; some of them blocked.
  set_action(SIGINT, SIG_IGN, 0);
  set_action(SIGTERM, note, SA_RESTART);
  set_action(SIGQUIT, note, 0);
  set_action(SIGCHLD, note, SA_NOCLDSTOP);
  set_action(SIGPIPE, SIG_DFL, 0);
  set_blocked(SIGHUP, true);
  set_blocked(SIGUSR2, true);
  const signal_settings before = current_settings();
  const struct {
    const char* what;
    std::vector<std::string> command;
    int status;
  } runs[] = {
      {"an exit", {"sh", "-c", "exit 4"}, 4},
      {"a signal, with a window change first",
       {"sh", "-c", "kill -WINCH $PPID; kill -KILL $$"},
       128 + SIGKILL},
      {"a program not found", {"./no-such-program"}, 127},
  };
  for (const auto& run : runs) {
    pty_run_result result = run_quietly(run.command);
    EXPECT_EQ(result.exit_status, run.status) << run.what << ": " << result.error;
    signal_settings after = current_settings();
    EXPECT_EQ(after.handlers, before.handlers) << run.what;
    EXPECT_EQ(after.flags, before.flags) << run.what;
    EXPECT_EQ(after.blocked, before.blocked) << run.what;
  }
}

TEST(run_on_pty, the_program_starts_with_the_callers_signal_settings) {
  // A signal the program sends itself ends it unless the caller's settings,
  // handed down, hold it off.
  const struct {
    const char* what;
    int signal;
    bool ignored, blocked;
    int status;
  } cases[] = {
      {"SIGINT as it comes", SIGINT, false, false, 128 + SIGINT},
      {"SIGINT ignored", SIGINT, true, false, 3},
      {"SIGHUP as it comes", SIGHUP, false, false, 128 + SIGHUP},
      {"SIGHUP blocked", SIGHUP, false, true, 3},
  };
  for (const auto& c : cases) {
    set_action(c.signal, c.ignored ? SIG_IGN : SIG_DFL, 0);
    set_blocked(c.signal, c.blocked);
    std::string kill = "kill -" + std::to_string(c.signal) + " $$; exit 3";
    pty_run_result result = run_quietly({"sh", "-c", kill});
    EXPECT_EQ(result.exit_status, c.status) << c.what << ": " << result.error;
    EXPECT_TRUE(result.started) << c.what;
    set_action(c.signal, SIG_DFL, 0);
    set_blocked(c.signal, false);
  }
}

}  // namespace
