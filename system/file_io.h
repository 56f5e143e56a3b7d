// The programs' contact with the system: the command line, files, the
// console and the signals that end a run, with files read and written as
// raw bytes and names in UTF-8 on every system. file_io.cc holds the POSIX
// side and file_io_windows.cc the Windows side; nothing else in the programs
// knows which system it runs on.
//
// system/ owns all contact with the operating system but the pty: this
// file's calls, paths (paths.h), the terminal facts of the commands that
// take over a terminal (console.h), and the one safe way to replace a file
// (output_file.h). It uses emit/ and layout/ only for the byte sink and
// source it implements; outside system/ and terminal/, no code knows which
// system it runs on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "emit/byte_sink.h"
#include "layout/byte_source.h"
#include "system/heap_text.h"

// The command line as UTF-8 strings: argv as it is on POSIX, the wide command
// line converted on Windows (whose argv holds only the ANSI code page).
// Switches standard input and output to binary mode where the system has a
// text mode. Made once, at the start of main.
class program_arguments {
 public:
  program_arguments(int argc, char* argv[]);
  program_arguments(const program_arguments&) = delete;
  program_arguments& operator=(const program_arguments&) = delete;

  int count() const { return count_; }
  // count() strings, then a null pointer, as argv.
  char** values() { return values_; }

 private:
  int count_ = 0;
  char** values_ = nullptr;  // argv itself on POSIX, pointers_ on Windows
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// The descriptors of standard input, output and error.
int standard_input();
int standard_output();
int standard_error();

// Whether standard output is a terminal that takes colours: on Windows a
// console, its escape sequences switched on.
bool standard_output_is_terminal();

// The path of this program's own executable file, in UTF-8; "" when the
// system cannot tell.
heap_text own_program_path();

// Replaces this program with the program `path`, given `argv` (ending in a
// null pointer) and the same environment, descriptors and process. Returns
// only when that cannot be done, with errno set; on Windows, which cannot
// replace a running program, always so (ENOSYS).
void become_program(const char* path, const char* const argv[]);

// ---- Files ---------------------------------------------------------------------

// Opens `path` for reading; -1 when it cannot be opened or is a directory,
// with errno set (EISDIR for a directory). A FIFO is opened without waiting
// for a program to open it for writing, and then given at most
// fifo_writer_wait_seconds for one, so that none never holds up the run; with
// none, reading it finds its end at once.
int open_for_reading(const char* path);

// How long open_for_reading gives a FIFO to get a writer.
inline constexpr int fifo_writer_wait_seconds = 5;

// What open_for_reading opened.
enum class reading_kind {
  file,                 // a regular file
  fifo,                 // a FIFO with a writer, or one that has been and gone
  fifo_without_writer,  // a FIFO that no program opened for writing in time
  other,                // a device or anything else that is not a file
};

// As above, telling in `kind` what was opened.
int open_for_reading(const char* path, reading_kind& kind);

// open(2) with O_RDONLY or O_WRONLY and O_CREAT, O_EXCL and O_TRUNC: never
// inherited by other programs, in binary mode, and tried again when a signal
// interrupts it; -1 on failure, with errno set (EEXIST: O_EXCL found a file).
int open_file(const char* path, int flags, int mode = 0);

// Closes `fd`; false when the system reports that data may have been lost.
bool close_file(int fd);

// Removes the file `path`; false when it could not be removed. Safe in a
// signal handler on POSIX.
bool remove_file(const char* path);

// Sets the time the file `path` was last modified to now; false, with errno
// set, when it cannot. Make and ninja then take it as newer than anything
// changed before.
bool mark_modified_now(const char* path);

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

// ---- What replacing a file needs (output_file.cc) -----------------------------

// What a file is, as far as replacing it is concerned.
struct file_facts {
  bool regular = false;             // not a folder, FIFO or device
  bool identified = false;          // `volume` and `index` are known
  unsigned long long volume = 0;    // with `index`, tells which file it is
  unsigned long long index = 0;
  unsigned mode = 0;                // permission bits with set-user-ID, set-group-ID and sticky
  long owner = -1;
  long group = -1;
  long long size = -1;              // bytes, for a regular file
  long long modified = 0;           // when the content last changed, in ns since 1970
  bool same_file_as(const file_facts& other) const {
    return identified && other.identified && volume == other.volume && index == other.index;
  }
};

// The facts of the file `path` names, links followed; false with errno set
// when there is none (ENOENT) or it cannot be told.
bool facts_of_path(const char* path, file_facts& facts);
// The facts of the open file `fd`.
bool facts_of_file(int fd, file_facts& facts);
// Whether this process may change the existing file `path`.
bool may_write(const char* path);

// Where writing a path puts the bytes: a folder held open and a name in it
// that is no symbolic link. Names looked up in the held folder stay there
// whatever is renamed meanwhile on the way to it, so that what was checked
// is what gets replaced. On Windows, which has no such lookups, `folder`
// stands for the folder's path and names are looked up through it.
struct file_place {
  int folder = -1;  // -1: none held
  heap_text name;   // the last part, links followed
};

// Finds the place of `path`: opens its folder (links in the folder names
// followed) and follows the links of the last part to the file they reach,
// or would make. `target` gets the facts of what is there, `exists` whether
// anything is. False with errno set when the folder cannot be opened, the
// path ends in a separator (EISDIR) or the links go round (ELOOP).
bool find_file_place(const char* path, file_place& place, file_facts& target, bool& exists);
// Lets the folder of `place` go.
void close_place(file_place& place);
// The facts of the folder a place holds, which tell two folders apart.
bool facts_of_folder(int folder, file_facts& facts);
// Whether this process may change the existing file `name` in `folder`;
// errno says why not.
bool may_write_in(int folder, const char* name);
// open_file for `name` in `folder`; a symbolic link there is not followed
// (ELOOP), so that nothing swapped in meanwhile is opened through one.
int open_in(int folder, const char* name, int flags, int mode = 0);
// Puts the file `from` in the place of `to`, both in `folder`, in one step.
bool replace_in(int folder, const char* from, const char* to);
// Removes `name` from `folder`. Safe in a signal handler on POSIX.
bool remove_in(int folder, const char* name);

// Gives the new file `fd` the owner, group and permissions of `old` as far
// as this process may: the group alone where the owner cannot be given, and
// the set-user-ID and set-group-ID bits only with the owner and the group
// they belong to. False with errno set when the permissions cannot be set;
// `special_dropped` tells whether a set-user-ID or set-group-ID bit of
// `old` is missing on the new file.
bool take_mode_of(int fd, const file_facts& old, bool& special_dropped);
// How far the writes to `fd` have got; -1 when it cannot be told.
long long write_offset(int fd);
// Cuts the file `fd` to `size` bytes.
bool cut_file(int fd, long long size);
// Makes room for `size` bytes in the file `fd`, so that writing up to there
// cannot fail for want of space or by the file-size limit; false with errno
// set (ENOSPC, EDQUOT, EFBIG) when that room cannot be had.
bool reserve_file_space(int fd, long long size);
// Reads up to `size` bytes at `offset` of `fd`; how many it read, -1 on an
// error with errno set.
long long read_at(int fd, long long offset, char* bytes, std::size_t size);
// Writes `size` bytes at `offset` of `fd`; how many got there, fewer on a
// failure, with errno set.
std::size_t write_at(int fd, long long offset, const char* bytes, std::size_t size);
// Makes what was written to `fd` reach the disk, so that a failure shows
// while the file is still open; false with errno set.
bool flush_file(int fd);
// Puts the file `from` in the place of `to`, which it replaces if it exists,
// in one step.
bool replace_file(const char* from, const char* to);
// A number of this process that no other running process has.
long process_number();

// ---- Signals -----------------------------------------------------------------

// Makes writes to a pipe that nobody reads, and beyond the file-size limit,
// fail instead of ending the program (SIGPIPE and SIGXFSZ on POSIX; Windows
// has neither).
void fail_writes_instead_of_dying();

// From now on, whenever a signal that ends a program by default arrives (on
// POSIX each of system/ending_signals.h: SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGUSR1, SIGALRM, SIGXCPU and the rest; on Windows Ctrl-C, Ctrl-Break or a
// closed console), `clean_up` runs first, and then the signal does what it
// did before; one that was ignored stays ignored. On POSIX, a signal that has
// gone back to what it did (after it arrived, or as a handler the program set
// took it) is taken over again by the next call. `clean_up` is the same in
// every call, and safe in a signal handler.
void clean_up_when_interrupted(void (*clean_up)());
