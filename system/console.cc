#include "system/console.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include "system/ending_signals.h"

namespace {

// Sets `handler` for `signal`, with every signal blocked while it runs and
// interrupted calls going on after it.
void handle(int signal, void (*handler)(int), struct sigaction* before = nullptr) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  ::sigfillset(&action.sa_mask);
  ::sigaction(signal, &action, before);
}

}  // namespace

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

std::string locale_character_set() {
  std::setlocale(LC_ALL, "");
  return nl_langinfo(CODESET);
}

void open_missing_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

void note_interruptions(void (*note)(int)) {
  for (int signal : ending_signals) handle(signal, note);
}

void end_as_interrupted(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // A signal that was blocked when the program started still ends it here.
  std::_Exit(128 + signal);
}

void note_stops(void (*stop_asked)(int), void (*continued)(int)) {
  handle(SIGTSTP, stop_asked);
  handle(SIGCONT, continued);
}

void stop_as_asked() {
  struct sigaction own;
  handle(SIGTSTP, SIG_DFL, &own);
  sigset_t stop;
  ::sigemptyset(&stop);
  ::sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // The whole group, as the terminal's suspend key would stop it: a shell
  // waits for the job it started, which may be a script around this program.
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &own, nullptr);
}
