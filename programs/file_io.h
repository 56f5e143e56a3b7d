// The programs' contact with the system: the command line, files and the
// console, read and written as raw bytes. Names are UTF-8 on every system.
// file_io.cc holds the POSIX side and file_io_windows.cc the Windows side;
// nothing else in the programs knows which system it runs on.
#pragma once

#include <string>
#include <vector>

#include "emit/byte_sink.h"
#include "layout/byte_source.h"

// The command line as UTF-8 strings: argv as it is on POSIX, the wide command
// line converted on Windows (whose argv holds only the ANSI code page).
// Switches standard input and output to binary mode where the system has a
// text mode. Made once, at the start of main.
class program_arguments {
 public:
  program_arguments(int argc, char* argv[]);
  program_arguments(const program_arguments&) = delete;
  program_arguments& operator=(const program_arguments&) = delete;

  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  // count() strings, then a null pointer, as argv.
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// The descriptor of standard output.
int standard_output();

// Opens `path` for reading; -1 when it cannot be opened or is a directory.
int open_for_reading(const char* path);

// Creates `path` for writing, or empties it if it exists; -1 on failure.
int create_for_writing(const char* path);

// Closes `fd`; false when the system reports that data may have been lost.
bool close_file(int fd);

// Whether `fd` is a regular file (not a device, pipe or terminal).
bool is_regular_file(int fd);

// Removes the file `path`; false when it could not be removed.
bool remove_file(const char* path);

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
