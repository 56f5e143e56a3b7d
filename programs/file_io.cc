/*
 * Opens, reads and writes POSIX descriptors, repeating an open, read or write that a signal
 * interrupts. open_for_reading adds a check that turns folders away. The byte source and sink only
 * borrow their descriptor, so whoever opened it has to close it.
 */
#include "programs/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_file(const char* path, int flags, int mode) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int open_for_reading(const char* path) {
  int fd = open_file(path, O_RDONLY);
  if (fd < 0) return -1;
  // A directory opens for reading but holds no text; treat it as missing.
  struct stat status;
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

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
    // After a short write of 300 out of 1000 bytes, the next turn sends the other 700.
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}
