#include "programs/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <string_view>

#include "programs/file_io.h"

namespace {

// ---- Signals ------------------------------------------------------------------

constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int cleanup_signal_count = sizeof cleanup_signals / sizeof cleanup_signals[0];

// The new files a signal must remove, each name complete before it is
// entered. The handler only reads the table.
constexpr int max_pending = 4;
std::atomic<const char*> pending[max_pending];

// What each cleanup signal did before the handler took it over, and whether
// the handler still has it.
struct sigaction previous_actions[cleanup_signal_count];
volatile std::sig_atomic_t taken_over[cleanup_signal_count];

extern "C" void remove_pending_and_die(int signal) {
  for (std::atomic<const char*>& slot : pending) {
    const char* name = slot.load();
    if (name != nullptr) ::unlink(name);
  }
  // Back to what the signal did before, which happens once this returns.
  for (int i = 0; i < cleanup_signal_count; ++i) {
    if (cleanup_signals[i] != signal) continue;
    taken_over[i] = 0;
    ::sigaction(signal, &previous_actions[i], nullptr);
  }
  ::raise(signal);
}

// Once taken over, a signal stays so: with no new file pending, the handler
// does just what the signal did before. One that was ignored stays ignored.
void take_over_signals() {
  struct sigaction action = {};
  action.sa_handler = remove_pending_and_die;
  // Where the signal did not end the program, what it interrupted goes on.
  action.sa_flags = SA_RESTART;
  ::sigfillset(&action.sa_mask);
  for (int i = 0; i < cleanup_signal_count; ++i) {
    if (taken_over[i]) continue;
    taken_over[i] = 1;
    ::sigaction(cleanup_signals[i], &action, &previous_actions[i]);
    if (previous_actions[i].sa_handler == SIG_IGN) ::sigaction(cleanup_signals[i], &previous_actions[i], nullptr);
  }
}

// Enters `path` in the table, false when it is full. A signal from then on
// removes the file of that name, if there is one.
bool enter_pending(const char* path) {
  for (std::atomic<const char*>& slot : pending) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) {
      take_over_signals();
      return true;
    }
  }
  return false;
}

void take_out_pending(const char* path) {
  for (std::atomic<const char*>& slot : pending) {
    const char* entered = path;
    slot.compare_exchange_strong(entered, nullptr);
  }
}

// ---- Names ----------------------------------------------------------------------

// The folder part of `path` with its slash, "" for a name without one.
std::string_view folder_of(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
}

// Puts the name of a new file beside `target` into `name`: hidden, named
// after the target, this process and `attempt`, and short enough for any
// folder entry. False if it does not fit. Uses no heap, as a run of the
// generators allocates nothing else.
bool name_new_file(char (&name)[PATH_MAX], std::string_view target, int attempt) {
  std::string_view folder = folder_of(target);
  char numbers[32];
  char* end = std::to_chars(numbers, numbers + 12, ::getpid()).ptr;
  *end++ = '-';
  end = std::to_chars(end, numbers + sizeof numbers, attempt).ptr;
  const std::string_view parts[] = {folder, ".", target.substr(folder.size(), 200), ".",
                                    std::string_view(numbers, end - numbers)};
  char* at = name;
  for (std::string_view part : parts) {
    if (part.size() >= static_cast<std::size_t>(name + PATH_MAX - at)) return false;
    at = std::copy(part.begin(), part.end(), at);
  }
  *at = '\0';
  return true;
}

// The name that `path` stands for once the symbolic links in its last part
// are followed: what a rename must replace for the links to stay. Empty when
// that cannot be told.
std::string resolve_links(std::string path) {
  char target[PATH_MAX];
  for (int hops = 0; hops < 40; ++hops) {
    ssize_t size = ::readlink(path.c_str(), target, sizeof target);
    if (size < 0) return errno == EINVAL || errno == ENOENT ? path : "";
    if (size == sizeof target) return "";
    std::string_view next(target, static_cast<std::size_t>(size));
    path = next.front() == '/' ? std::string(next) : std::string(folder_of(path)).append(next);
  }
  return "";
}

bool is_one_of(const struct stat& file, std::initializer_list<int> fds) {
  for (int fd : fds) {
    struct stat input;
    if (fd >= 0 && ::fstat(fd, &input) == 0 && input.st_dev == file.st_dev && input.st_ino == file.st_ino)
      return true;
  }
  return false;
}

// Gives the new file `fd` the mode of the file it replaces, and its owner
// and group where the system lets this process do so.
bool keep_owner_and_mode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Another owner is for root to give: the file becomes this user's.
  }
  return ::fchmod(fd, old.st_mode & 0777) == 0;
}

}  // namespace

void fail_writes_instead_of_dying() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool output_file::checked_sink::write(const char* bytes, std::size_t size) {
  failed = failed || fd < 0 || !fd_byte_sink(fd).write(bytes, size);
  return !failed;
}

output_file::~output_file() { abandon(); }

output_opening output_file::prepare(const char* path, std::initializer_list<int> inputs) {
  struct stat status;
  if (::stat(path, &status) != 0) {
    if (errno != ENOENT) return output_opening::cannot_create;
    method_ = method::replace;
    return open_replacement(resolve_links(path), nullptr) ? output_opening::ready
                                                          : output_opening::cannot_create;
  }
  if (is_one_of(status, inputs)) return output_opening::same_as_input;
  if (!S_ISREG(status.st_mode)) {
    method_ = method::direct;
    sink_.fd = open_file(path, O_WRONLY | O_TRUNC);
  } else if (::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) {
    // A file that may not be written may not be replaced either.
    return output_opening::cannot_create;
  } else if (open_replacement(resolve_links(path), &status)) {
    method_ = method::replace;
  } else {
    method_ = method::in_place;
    sink_.fd = open_file(path, O_WRONLY);
  }
  return sink_.fd >= 0 ? output_opening::ready : output_opening::cannot_create;
}

bool output_file::open_replacement(const std::string& target, const struct stat* old) {
  if (target.empty()) return false;
  for (int attempt = 0; attempt < 100 && name_new_file(new_path_, target, attempt); ++attempt) {
    if (!enter_pending(new_path_)) return false;
    int fd = open_file(new_path_, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      target_ = target;
      sink_.fd = fd;
      if (old != nullptr && !keep_owner_and_mode(fd, *old)) sink_.failed = true;
      return true;
    }
    bool taken = errno == EEXIST;
    take_out_pending(new_path_);
    if (!taken) return false;
  }
  return false;
}

bool output_file::commit() { return finish(true); }

void output_file::abandon() { finish(false); }

bool output_file::finish(bool keep) {
  if (sink_.fd < 0) return false;
  bool ok = keep && !sink_.failed;
  if (method_ == method::in_place) {
    // Every write went on from the start of the file, so the offset tells
    // how much of the old content has been written over.
    off_t end = ::lseek(sink_.fd, 0, SEEK_CUR);
    ok = ok && end >= 0 && ::ftruncate(sink_.fd, end) == 0;
    // That cannot be undone, but a file cut to nothing cannot be mistaken
    // for a complete one.
    if (!ok && end != 0 && ::ftruncate(sink_.fd, 0) != 0) {
      // Nothing more can be done for it.
    }
  }
  ok = ::close(sink_.fd) == 0 && ok;
  sink_ = {};
  if (method_ == method::replace) {
    // A signal after the rename finds no new file left to remove.
    ok = ok && ::rename(new_path_, target_.c_str()) == 0;
    if (!ok) ::unlink(new_path_);
    take_out_pending(new_path_);
  }
  return ok;
}
