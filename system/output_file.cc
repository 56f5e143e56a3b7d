#include "system/output_file.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <string_view>

#include "system/file_io.h"
#include "system/paths.h"

namespace {

// ---- Interruptions ---------------------------------------------------------------

// The new files an interruption must remove, each name complete before it is
// entered. The cleanup only reads the table.
constexpr int max_pending = 4;
std::atomic<const char*> pending[max_pending];

void remove_pending() {
  for (std::atomic<const char*>& slot : pending) {
    const char* name = slot.load();
    if (name != nullptr) remove_file(name);
  }
}

// Enters `path` in the table, false when it is full. A signal from then on
// removes the file of that name, if there is one.
bool enter_pending(const char* path) {
  for (std::atomic<const char*>& slot : pending) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) {
      clean_up_when_interrupted(remove_pending);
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

// Puts the name of a new file beside `target` into `name`: hidden, named
// after the target, this process and `attempt`, and short enough for any
// folder entry. False if it does not fit. Uses no heap, as a run of the
// generators allocates nothing else.
bool name_new_file(char (&name)[PATH_MAX], std::string_view target, int attempt) {
  std::string_view folder = folder_of(target);
  char numbers[32];
  char* end = std::to_chars(numbers, numbers + 20, process_number()).ptr;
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

bool is_one_of(const file_facts& file, std::initializer_list<int> fds) {
  for (int fd : fds) {
    file_facts input;
    if (fd >= 0 && facts_of_file(fd, input) && input.same_file_as(file)) return true;
  }
  return false;
}

}  // namespace

bool output_file::checked_sink::write(const char* bytes, std::size_t size) {
  failed = failed || fd < 0 || !fd_byte_sink(fd).write(bytes, size);
  return !failed;
}

output_file::~output_file() { abandon(); }

output_opening output_file::prepare(const char* path, std::initializer_list<int> inputs) {
  file_facts status;
  if (!facts_of_path(path, status)) {
    if (errno != ENOENT) return output_opening::cannot_create;
    method_ = method::replace;
    if (!open_replacement(follow_links(path), nullptr)) return output_opening::cannot_create;
    give_asked_mode();
    return output_opening::ready;
  }
  if (is_one_of(status, inputs)) return output_opening::same_as_input;
  if (!status.regular) {
    method_ = method::direct;
    sink_.fd = open_file(path, O_WRONLY | O_TRUNC);
  } else if (!may_write(path)) {
    // A file that may not be written may not be replaced either.
    return output_opening::cannot_create;
  } else if (open_replacement(follow_links(path), &status)) {
    method_ = method::replace;
  } else {
    method_ = method::in_place;
    sink_.fd = open_file(path, O_WRONLY);
  }
  if (sink_.fd < 0) return output_opening::cannot_create;
  give_asked_mode();
  return output_opening::ready;
}

void output_file::give_asked_mode() {
  // A device or FIFO written as it is keeps what it has.
  if (mode_source_ < 0 || method_ == method::direct) return;
  file_facts source;
  // Nothing is written to a file that would show more than its source.
  if (!facts_of_file(mode_source_, source) || !take_mode_of(sink_.fd, source)) sink_.failed = true;
}

bool output_file::open_replacement(const std::string& target, const file_facts* old) {
  if (target.empty()) return false;
  for (int attempt = 0; attempt < 100 && name_new_file(new_path_, target, attempt); ++attempt) {
    if (!enter_pending(new_path_)) return false;
    int fd = open_file(new_path_, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      target_ = target;
      sink_.fd = fd;
      if (old != nullptr && !take_mode_of(fd, *old)) sink_.failed = true;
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
    long long end = write_offset(sink_.fd);
    ok = ok && end >= 0 && cut_file(sink_.fd, end);
    // That cannot be undone, but a file cut to nothing cannot be mistaken
    // for a complete one.
    if (!ok && end != 0 && !cut_file(sink_.fd, 0)) {
      // Nothing more can be done for it.
    }
  }
  ok = close_file(sink_.fd) && ok;
  sink_ = {};
  if (method_ == method::replace) {
    // A signal after the rename finds no new file left to remove.
    ok = ok && replace_file(new_path_, target_.c_str());
    if (!ok) remove_file(new_path_);
    take_out_pending(new_path_);
  }
  return ok;
}
