// The POSIX side of file_io.h. file_io_windows.cc is its Windows counterpart.
#include "system/file_io.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/ending_signals.h"
#include "system/paths.h"

// argv as it is: the C library ends it with a null pointer.
program_arguments::program_arguments(int argc, char* argv[]) : count_(argc), values_(argv) {}

int standard_input() { return STDIN_FILENO; }

int standard_output() { return STDOUT_FILENO; }

int standard_error() { return STDERR_FILENO; }

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

heap_text own_program_path() {
#ifdef __linux__
  char path[PATH_MAX];
  ssize_t size = ::readlink("/proc/self/exe", path, sizeof path);
  if (size > 0 && static_cast<std::size_t>(size) < sizeof path) {
    return heap_text(std::string_view(path, static_cast<std::size_t>(size)));
  }
#endif
  return heap_text();
}

void become_program(const char* path, const char* const argv[]) {
  // execv takes char* const[] for C's sake; it changes none of the strings.
  ::execv(path, const_cast<char* const*>(argv));
}

// ---- Files ---------------------------------------------------------------------

int open_file(const char* path, int flags, int mode) {
  int fd;
  // openat, which the other opens use too: one C library function fewer
  // for the dynamic loader to bind.
  do fd = ::openat(AT_FDCWD, path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

namespace {

// Whether a program has the FIFO `fd` open for writing: a non-blocking look
// that takes no byte from it. A FIFO has no writer only when it also holds
// no bytes.
bool fifo_has_writer(int fd) {
#ifdef __linux__
  int scratch[2];
  if (::pipe2(scratch, O_CLOEXEC) != 0) return false;
  // Copies a byte it holds, finds its end (0) without a writer, and would
  // wait (EAGAIN) with one.
  ssize_t copied = ::tee(fd, scratch[1], 1, SPLICE_F_NONBLOCK);
  bool writer = copied > 0 || (copied < 0 && errno == EAGAIN);
  ::close(scratch[0]);
  ::close(scratch[1]);
  return writer;
#else
  // Nothing tells without taking a byte: a FIFO silent so long counts as
  // having none.
  (void)fd;
  return false;
#endif
}

// Waits at most fifo_writer_wait_seconds for the FIFO `fd`, opened without
// waiting, to get a writer; false when none came. A writer that sends bytes
// or closes it ends the wait at once; one that opens it and stays silent is
// found when the time is up.
bool wait_for_writer(int fd) {
  struct timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    long long waited_ms = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    long long left_ms = fifo_writer_wait_seconds * 1000LL - waited_ms;
    if (left_ms <= 0) return fifo_has_writer(fd);
    struct pollfd watched = {fd, POLLIN, 0};
    int ready = ::poll(&watched, 1, static_cast<int>(left_ms));
    // Bytes, or a writer that has been and gone (POLLHUP), which a FIFO
    // opened here without a writer does not report until one came.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // cannot tell: read as usual
  }
}

}  // namespace

int open_for_reading(const char* path) {
  reading_kind kind;
  return open_for_reading(path, kind);
}

int open_for_reading(const char* path, reading_kind& kind) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer for as long as it takes.
  int fd = open_file(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  // A directory opens for reading but holds no text; treat it as missing,
  // and let errno say why.
  struct stat status;
  bool known = ::fstat(fd, &status) == 0;
  if (!known || S_ISDIR(status.st_mode)) {
    int error = known ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  kind = S_ISREG(status.st_mode)    ? reading_kind::file
         : S_ISFIFO(status.st_mode) ? reading_kind::fifo
                                    : reading_kind::other;
  if (kind == reading_kind::fifo && !wait_for_writer(fd)) kind = reading_kind::fifo_without_writer;
  // From here reads wait for bytes, as they would have.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool close_file(int fd) { return ::close(fd) == 0; }

bool remove_file(const char* path) { return ::unlink(path) == 0; }

bool mark_modified_now(const char* path) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  return ::utimensat(AT_FDCWD, path, times, 0) == 0;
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
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

// ---- What replacing a file needs -----------------------------------------------

namespace {

void fill_facts(const struct stat& status, file_facts& facts) {
  facts.regular = S_ISREG(status.st_mode);
  facts.identified = true;
  facts.volume = status.st_dev;
  facts.index = status.st_ino;
  facts.mode = status.st_mode & 07777;
  facts.owner = status.st_uid;
  facts.group = status.st_gid;
  facts.size = status.st_size;
  facts.modified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// A folder opened to look names up in, not to read: search permission is
// enough where the system has O_PATH.
#ifdef O_PATH
constexpr int folder_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Opens the folder part of `path` (its separator left on) from `base`, the
// current folder for an empty part.
int open_folder_at(int base, std::string_view folder) {
  heap_text name(folder.empty() ? "." : folder);
  int fd;
  do fd = ::openat(base, name.c_str(), folder_flags);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool facts_of_path(const char* path, file_facts& facts) {
  struct stat status;
  if (::stat(path, &status) != 0) return false;
  fill_facts(status, facts);
  return true;
}

bool facts_of_file(int fd, file_facts& facts) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return false;
  fill_facts(status, facts);
  return true;
}

bool may_write(const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0; }

bool find_file_place(const char* path, file_place& place, file_facts& target, bool& exists) {
  close_place(place);
  std::string_view whole = path;
  place.name = base_name_of(whole);
  if (place.name.empty()) {
    errno = whole.empty() ? ENOENT : EISDIR;
    return false;
  }
  place.folder = open_folder_at(AT_FDCWD, folder_of(whole));
  if (place.folder < 0) return false;
  char link[PATH_MAX];
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (::fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      exists = false;
      if (errno == ENOENT) return true;
      close_place(place);
      return false;
    }
    if (!S_ISLNK(status.st_mode)) {
      exists = true;
      fill_facts(status, target);
      return true;
    }
    ssize_t size = ::readlinkat(place.folder, place.name.c_str(), link, sizeof link);
    // EINVAL: no link any more, so it is looked at again.
    if (size < 0 && errno == EINVAL) continue;
    if (size < 0 || size == sizeof link) {
      if (size >= 0) errno = ENAMETOOLONG;
      close_place(place);
      return false;
    }
    std::string_view next(link, static_cast<std::size_t>(size));
    heap_text name(base_name_of(next));
    // A link's folder part is taken from the folder that holds the link.
    int folder = name.empty() ? -1 : open_folder_at(place.folder, folder_of(next));
    if (folder < 0) {
      if (name.empty()) errno = EISDIR;
      close_place(place);
      return false;
    }
    ::close(place.folder);
    place.folder = folder;
    place.name = std::move(name);
  }
  close_place(place);
  errno = ELOOP;
  return false;
}

void close_place(file_place& place) {
  if (place.folder >= 0) ::close(place.folder);
  place.folder = -1;
}

bool facts_of_folder(int folder, file_facts& facts) { return facts_of_file(folder, facts); }

bool may_write_in(int folder, const char* name) {
  return ::faccessat(folder, name, W_OK, AT_EACCESS) == 0;
}

int open_in(int folder, const char* name, int flags, int mode) {
  int fd;
  do fd = ::openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool replace_in(int folder, const char* from, const char* to) {
  return ::renameat(folder, from, folder, to) == 0;
}

bool remove_in(int folder, const char* name) { return ::unlinkat(folder, name, 0) == 0; }

bool take_mode_of(int fd, const file_facts& old, bool& special_dropped) {
  auto owner = static_cast<uid_t>(old.owner);
  auto group = static_cast<gid_t>(old.group);
  bool owner_kept = ::fchown(fd, owner, group) == 0;
  bool group_kept = owner_kept;
  if (!owner_kept) {
    // Another owner is for root to give; a member of the old group may still
    // give the file that group. Whatever stays is this user's.
    group_kept = ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    owner_kept = now.st_uid == owner;
    group_kept = now.st_gid == group;
  }
  // A set-user-ID bit on a file of another owner, or a set-group-ID bit on
  // another group, would give the program other rights than it had.
  mode_t mode = old.mode & 07777;
  if (!owner_kept) mode &= ~S_ISUID;
  if (!group_kept) mode &= ~S_ISGID;
  if (::fchmod(fd, mode) != 0) return false;
  special_dropped = false;
  if ((old.mode & (S_ISUID | S_ISGID)) == 0) return true;
  // The system may clear a set-group-ID bit it does not let this user set.
  struct stat now;
  if (::fstat(fd, &now) != 0) return false;
  special_dropped = (now.st_mode & (S_ISUID | S_ISGID)) != (old.mode & (S_ISUID | S_ISGID));
  return true;
}

long long write_offset(int fd) { return ::lseek(fd, 0, SEEK_CUR); }

bool cut_file(int fd, long long size) {
  int result;
  do result = ::ftruncate(fd, size);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

bool reserve_file_space(int fd, long long size) {
  if (size <= 0) return true;
  int error;
  do error = ::posix_fallocate(fd, 0, size);
  while (error == EINTR);
  errno = error;
  return error == 0;
}

long long read_at(int fd, long long offset, char* bytes, std::size_t size) {
  for (;;) {
    ssize_t count = ::pread(fd, bytes, size, offset);
    if (count >= 0 || errno != EINTR) return count;
  }
}

std::size_t write_at(int fd, long long offset, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t count = ::pwrite(fd, bytes + done, size - done, offset + static_cast<long long>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) errno = ENOSPC;
    if (count <= 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

bool flush_file(int fd) {
  int result;
  do result = ::fsync(fd);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

bool replace_file(const char* from, const char* to) { return ::rename(from, to) == 0; }

long process_number() { return ::getpid(); }

// ---- Signals -----------------------------------------------------------------

void fail_writes_instead_of_dying() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

namespace {

constexpr int cleanup_signal_count = sizeof ending_signals / sizeof ending_signals[0];

void (*volatile cleanup_function)() = nullptr;

// What each ending signal did before the handler took it over, and whether
// the handler still has it.
struct sigaction previous_actions[cleanup_signal_count];
volatile std::sig_atomic_t taken_over[cleanup_signal_count];

extern "C" void clean_up_and_die(int signal) {
  int error = errno;
  if (cleanup_function != nullptr) cleanup_function();
  // Back to what the signal did before, which happens once this returns.
  for (int i = 0; i < cleanup_signal_count; ++i) {
    if (ending_signals[i] != signal) continue;
    taken_over[i] = 0;
    ::sigaction(signal, &previous_actions[i], nullptr);
  }
  ::raise(signal);
  errno = error;
}

}  // namespace

void clean_up_when_interrupted(void (*clean_up)()) {
  cleanup_function = clean_up;
  struct sigaction action = {};
  action.sa_handler = clean_up_and_die;
  // Where the signal did not end the program, what it interrupted goes on.
  action.sa_flags = SA_RESTART;
  ::sigfillset(&action.sa_mask);
  for (int i = 0; i < cleanup_signal_count; ++i) {
    if (taken_over[i]) continue;
    struct sigaction before;
    if (::sigaction(ending_signals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    previous_actions[i] = before;
    taken_over[i] = 1;
    ::sigaction(ending_signals[i], &action, nullptr);
  }
}
