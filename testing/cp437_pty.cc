// cp437_pty COLUMNS ROWS PROGRAM [ARG...]
//
// Runs PROGRAM on a terminal of its own of the given size and passes what it
// writes on to this program's terminal, code page 437 turned into UTF-8, so
// that a DOS screen shows on a UTF-8 terminal as a DOS console would show
// it. Keys typed here go on to PROGRAM unchanged. Exits with PROGRAM's status.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "testing/cp437.h"

namespace {

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Copies the program's output here and our keys there until it closes its
// terminal.
void relay(int master) {
  pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  char buffer[4096];
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) {
      ssize_t count = ::read(master, buffer, sizeof buffer);
      if (count <= 0) return;  // EIO: the program's side is closed
      if (!write_all(STDOUT_FILENO, testing_support::cp437_to_utf8({buffer, std::size_t(count)})))
        return;
    }
    if (fds[1].revents != 0) {
      ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (count <= 0) {
        fds[1].fd = -1;
      } else {
        write_all(master, std::string(buffer, std::size_t(count)));
      }
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) return 2;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::atoi(argv[1]));
  size.ws_row = static_cast<unsigned short>(std::atoi(argv[2]));
  int master;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return 126;
  if (child == 0) {
    ::execvp(argv[3], argv + 3);
    ::_exit(127);
  }
  // Our own terminal passes bytes through untouched, as a console would.
  termios saved;
  bool is_terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (is_terminal) {
    termios raw = saved;
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  relay(master);
  if (is_terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
