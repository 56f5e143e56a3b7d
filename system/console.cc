#include "system/console.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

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
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, note);
}

void end_as_interrupted(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // A signal that was blocked when the program started still ends it here.
  std::_Exit(128 + signal);
}
