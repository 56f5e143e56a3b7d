// The POSIX side of file_io.h. file_io_windows.cc is its Windows counterpart.
#include "programs/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

program_arguments::program_arguments(int argc, char* argv[]) : pointers_(argv, argv + argc) {
  pointers_.push_back(nullptr);
}

int standard_output() { return STDOUT_FILENO; }

int open_for_reading(const char* path) {
  int fd;
  do fd = ::open(path, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A directory opens for reading but holds no text; treat it as missing.
  struct stat status;
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int create_for_writing(const char* path) {
  int fd;
  do fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool close_file(int fd) { return ::close(fd) == 0; }

bool is_regular_file(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool remove_file(const char* path) { return ::unlink(path) == 0; }

std::size_t fd_byte_source::read(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;
  }
}

bool fd_byte_sink::write(const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t count = ::write(fd_, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}
