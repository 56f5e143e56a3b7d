// The run's files: plain POSIX descriptors, read and written as raw bytes.
#pragma once

#include "emit/byte_sink.h"
#include "layout/byte_source.h"

// Opens `path` for reading; -1 when it cannot be opened or is a directory.
int open_for_reading(const char* path);

// open(2), close-on-exec, trying again when a signal interrupts it; -1 on
// failure.
int open_file(const char* path, int flags, int mode = 0);

// Reads a descriptor; a read error counts as the end of the input.
class fd_byte_source final : public byte_source {
 public:
  explicit fd_byte_source(int fd) : fd_(fd) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Writes a descriptor, going on after short writes and interruptions.
class fd_byte_sink final : public byte_sink {
 public:
  explicit fd_byte_sink(int fd) : fd_(fd) {}
  bool write(const char* bytes, std::size_t size) override;

 private:
  int fd_;
};
