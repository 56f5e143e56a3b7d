#include "system/output_file.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "system/file_io.h"

namespace {

// What a test runs between the check of a target and what follows it.
void (*after_check)() = nullptr;

// ---- Signals -----------------------------------------------------------------------

// The new files a signal must remove: a folder and a name in it, each name
// complete before it is entered. The cleanup only reads the table.
constexpr int max_pending = 8;
std::atomic<int> pending_folders[max_pending];
std::atomic<const char*> pending_names[max_pending];

void remove_pending() {
  for (int i = 0; i < max_pending; ++i) {
    const char* name = pending_names[i].load();
    if (name != nullptr) remove_in(pending_folders[i].load(), name);
  }
}

// Enters the file `name` in `folder`, false when the table is full. A signal
// from then on removes the file of that name, if there is one.
bool enter_pending(int folder, const char* name) {
  for (int i = 0; i < max_pending; ++i) {
    const char* empty = nullptr;
    // The folder is set before the name makes the slot count; only this
    // thread enters names.
    if (pending_names[i].load() != nullptr) continue;
    pending_folders[i].store(folder);
    if (pending_names[i].compare_exchange_strong(empty, name)) {
      clean_up_when_interrupted(remove_pending);
      return true;
    }
  }
  return false;
}

void take_out_pending(const char* name) {
  for (std::atomic<const char*>& slot : pending_names) {
    const char* entered = name;
    slot.compare_exchange_strong(entered, nullptr);
  }
}

// ---- Names ----------------------------------------------------------------------

// Puts the name of a new file beside the target `base` into `name`: hidden,
// named after the target (cut short on a character boundary), this process
// and `attempt`, and short enough for any folder entry. Uses no heap, as a
// run of the generators allocates nothing else.
template <std::size_t size>
void name_new_file(char (&name)[size], std::string_view base, int attempt) {
  std::size_t kept = std::min<std::size_t>(base.size(), size - 64);
  while (kept > 0 && kept < base.size() && (static_cast<unsigned char>(base[kept]) & 0xC0) == 0x80) --kept;
  char* at = name;
  *at++ = '.';
  // memcpy, not std::copy, which calls memmove: every C library function
  // the generators call is one more for the dynamic loader to bind.
  std::memcpy(at, base.data(), kept);
  at += kept;
  *at++ = '.';
  at = std::to_chars(at, name + size - 1, process_number()).ptr;
  *at++ = '-';
  at = std::to_chars(at, name + size - 1, attempt).ptr;
  *at = '\0';
}

bool is_one_of(const file_facts& file, std::initializer_list<int> fds) {
  for (int fd : fds) {
    file_facts input;
    if (fd >= 0 && facts_of_file(fd, input) && input.same_file_as(file)) return true;
  }
  return false;
}

// Whether a failure to make a new file is for want of permission in its
// folder, the one case where the target may be written in place.
bool folder_refuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

void run_after_output_check(void (*hook)()) { after_check = hook; }

bool output_file::checked_sink::write(const char* bytes, std::size_t size) {
  if (error != 0) return false;
  if (holding || keeping) held.append(bytes, size);
  if (holding) return true;
  if (fd < 0) {
    error = EBADF;
  } else if (!fd_byte_sink(fd).write(bytes, size)) {
    error = errno != 0 ? errno : EIO;
  }
  return error == 0;
}

output_file::~output_file() { abandon(); }

output_preparation output_file::fail(int error) {
  if (sink_.fd >= 0) close_file(sink_.fd);
  sink_ = {};
  close_place(place_);
  return {output_opening::cannot_create, error};
}

output_preparation output_file::prepare(const char* path, std::initializer_list<int> inputs) {
  if (place_.folder >= 0) return {output_opening::cannot_create, EBUSY};
  if (!find_file_place(path, place_, target_, target_exists_)) return fail(errno);
  if (!facts_of_folder(place_.folder, folder_)) return fail(errno);
  if (target_exists_ && is_one_of(target_, inputs)) {
    close_place(place_);
    return {output_opening::same_as_input, 0};
  }
  if (after_check != nullptr) after_check();

  if (target_exists_ && !target_.regular) {
    method_ = method::direct;
    sink_.fd = open_in(place_.folder, place_.name.c_str(), O_WRONLY);
    if (sink_.fd < 0) return fail(errno);
    // Opened by name again: it must still be no regular file, and no input.
    file_facts opened;
    if (std::optional<output_preparation> refused = check_opened(inputs, opened)) return *refused;
    if (opened.regular) return fail(EBUSY);
    return {output_opening::ready, 0};
  }
  // A file that may not be written may not be replaced either.
  if (target_exists_ && !may_write_in(place_.folder, place_.name.c_str())) return fail(errno);

  file_facts source;
  const file_facts* old = target_exists_ ? &target_ : nullptr;
  if (mode_source_ >= 0) {
    if (!facts_of_file(mode_source_, source)) return fail(errno);
    old = &source;
  }
  int error = open_replacement(old);
  if (error == 0) {
    sink_.keeping = leave_same_ && target_exists_;
    return {output_opening::ready, 0};
  }
  if (target_exists_ && folder_refuses(error)) return open_in_place(inputs);
  return fail(error);
}

int output_file::open_replacement(const file_facts* old) {
  method_ = method::replace;
  new_name_.folder = place_.folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name_new_file(new_name_.name, place_.name.view(), attempt);
    if (!enter_pending(new_name_.folder, new_name_.name)) return EMFILE;
    // Private until it has the old file's mode.
    int fd = open_in(place_.folder, new_name_.name, O_WRONLY | O_CREAT | O_EXCL, old ? 0600 : 0666);
    if (fd >= 0) {
      sink_.fd = fd;
      if (old != nullptr && !take_mode_of(fd, *old, special_dropped_)) sink_.error = errno;
      return 0;
    }
    int error = errno;
    take_out_pending(new_name_.name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

output_preparation output_file::open_in_place(std::initializer_list<int> inputs) {
  method_ = method::in_place;
  // Read as well as written: the old content is kept to be put back.
  sink_.fd = open_in(place_.folder, place_.name.c_str(), O_RDWR);
  if (sink_.fd < 0) return fail(errno);
  file_facts opened;
  if (std::optional<output_preparation> refused = check_opened(inputs, opened)) return *refused;
  // Another file put there since it was looked at is not written over.
  if (!opened.same_file_as(target_)) return fail(EBUSY);
  sink_.holding = true;
  return {output_opening::ready, 0};
}

std::optional<output_preparation> output_file::check_opened(std::initializer_list<int> inputs,
                                                            file_facts& opened) {
  if (!facts_of_file(sink_.fd, opened)) return fail(errno);
  if (!is_one_of(opened, inputs)) return std::nullopt;
  fail(0);
  return output_preparation{output_opening::same_as_input, 0};
}

bool output_file::same_target_as(const output_file& other) const {
  if (place_.folder < 0 || other.place_.folder < 0) return false;
  if (method_ == method::direct || other.method_ == method::direct) return false;
  if (target_exists_ && other.target_exists_ && target_.same_file_as(other.target_)) return true;
  return folder_.same_file_as(other.folder_) && place_.name == other.place_.name;
}

output_commit output_file::commit() { return finish(true); }

void output_file::abandon() { finish(false); }

output_commit output_file::write_in_place() {
  output_commit result{.in_place = true};
  std::string_view content = sink_.held.view();
  int fd = sink_.fd;
  heap_text old;
  file_facts facts;
  bool read = facts_of_file(fd, facts);
  char buffer[64 * 1024];
  for (long long count; read && (count = read_at(fd, static_cast<long long>(old.size()), buffer,
                                                  sizeof buffer)) != 0;) {
    if (count < 0) read = false;
    else old.append(buffer, static_cast<std::size_t>(count));
  }
  if (!read) {
    result.error = errno;
    return result;
  }
  if (!reserve_file_space(fd, static_cast<long long>(content.size()))) {
    result.error = errno;
    // What a failed reservation added is not the old content.
    cut_file(fd, static_cast<long long>(old.size()));
    return result;
  }
  std::size_t written = write_at(fd, 0, content.data(), content.size());
  bool done = written == content.size() && cut_file(fd, static_cast<long long>(content.size())) &&
              flush_file(fd);
  if (done) {
    result.done = true;
    return result;
  }
  result.error = errno;
  // Everything the new content reaches is put back: a write that failed
  // may not say how much of it got there.
  std::size_t changed = std::min(content.size(), old.size());
  result.as_it_was = write_at(fd, 0, old.c_str(), changed) == changed &&
                     cut_file(fd, static_cast<long long>(old.size())) && flush_file(fd);
  return result;
}

bool output_file::target_holds(std::string_view bytes) const {
  if (!target_.regular || target_.size != static_cast<long long>(bytes.size())) return false;
  int fd = open_in(place_.folder, place_.name.c_str(), O_RDONLY);
  if (fd < 0) return false;
  file_facts facts;
  bool same = facts_of_file(fd, facts) && facts.same_file_as(target_) &&
              facts.size == static_cast<long long>(bytes.size());
  char buffer[64 * 1024];
  long long at = 0;
  while (same) {
    long long count = read_at(fd, at, buffer, sizeof buffer);
    if (count <= 0) {
      same = count == 0 && at == static_cast<long long>(bytes.size());
      break;
    }
    std::size_t size = static_cast<std::size_t>(count);
    same = static_cast<std::size_t>(at) + size <= bytes.size() &&
           std::memcmp(bytes.data() + at, buffer, size) == 0;
    at += count;
  }
  close_file(fd);  // only read: nothing to lose
  return same;
}

output_commit output_file::finish(bool keep) {
  if (place_.folder < 0) return {.error = EBADF};
  output_commit result;
  if (keep && sink_.error != 0) result.error = sink_.error;
  bool unchanged = keep && sink_.error == 0 && leave_same_ && target_exists_ &&
                   method_ != method::direct && target_holds(sink_.held.view());
  if (unchanged) {
    // The new file, if any, goes; the target keeps its bytes and its time.
    result.done = true;
    result.unchanged = true;
    close_file(sink_.fd);
    sink_ = {};
    if (method_ == method::replace) {
      remove_in(place_.folder, new_name_.name);
      take_out_pending(new_name_.name);
    }
    close_place(place_);
    return result;
  }
  if (keep && sink_.error == 0) {
    if (method_ == method::in_place) {
      result = write_in_place();
    } else {
      result.done = true;
      result.special_bits_dropped = special_dropped_;
    }
  }
  if (!close_file(sink_.fd) && result.done) {
    result = {.error = errno, .in_place = method_ == method::in_place,
              .as_it_was = method_ != method::in_place};
  }
  sink_ = {};
  if (method_ == method::replace) {
    // A signal after the rename finds no new file left to remove.
    if (result.done && !replace_in(place_.folder, new_name_.name, place_.name.c_str())) {
      result = {.error = errno};
    }
    if (!result.done) remove_in(place_.folder, new_name_.name);
    take_out_pending(new_name_.name);
  }
  close_place(place_);
  return result;
}
