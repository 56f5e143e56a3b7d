// How the built programs replace their output file: never one of their
// inputs, never half-written, and every file as it was after a failed or
// interrupted run. Each case runs the real program in a scratch folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "test_paths.h"
#include "system/output_file.h"
#include "testing/program_cases.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace std::chrono_literals;

// ---- What a folder holds ---------------------------------------------------

// One entry of a folder, enough to tell whether a run changed it.
struct entry_state {
  fs::file_type type;
  fs::perms perms;
  std::string bytes;  // a regular file's content, a symbolic link's target
  bool operator==(const entry_state&) const = default;
  friend void PrintTo(const entry_state& e, std::ostream* os) {
    *os << "type " << static_cast<int>(e.type) << ", mode " << std::oct << static_cast<int>(e.perms)
        << std::dec << ", " << ::testing::PrintToString(e.bytes);
  }
};
using folder_state = std::map<std::string, entry_state>;

folder_state state_of(const fs::path& folder) {
  folder_state state;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
    fs::file_status status = item.symlink_status();
    entry_state entry{status.type(), status.permissions(), ""};
    if (status.type() == fs::file_type::regular) entry.bytes = read_file(item.path());
    if (status.type() == fs::file_type::symlink) entry.bytes = fs::read_symlink(item.path()).string();
    state[item.path().lexically_relative(folder).string()] = entry;
  }
  return state;
}

fs::perms new_file_perms() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

// ---- Files that refuse changes ---------------------------------------------

// Takes away the right to change `path`: its write permission, and, as root
// ignores that, the immutable attribute too. Undone when the object goes.
class locked_paths {
 public:
  ~locked_paths() {
    for (const fs::path& path : paths_) {
      set_immutable(path, false);
      fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    }
  }
  bool lock(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    paths_.push_back(path);
    return ::geteuid() != 0 || set_immutable(path, true);
  }

 private:
  static bool set_immutable(const fs::path& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
  }
  std::vector<fs::path> paths_;
};

// ---- A screen read from a FIFO that the test holds open ---------------------

bool before(std::chrono::steady_clock::time_point deadline) {
  std::this_thread::sleep_for(1ms);
  return std::chrono::steady_clock::now() < deadline;
}

// Opens the screen FIFO for writing once the program has opened it, writes
// the screen's first line and waits until the program has read it, so that
// the program is inside its run. -1 if that never happened.
int feed_first_line(const fs::path& fifo) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  int fd;
  while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
    if (errno != ENXIO || !before(deadline)) return -1;
  std::string line = screen_bytes.substr(0, screen_bytes.find('\n') + 1);
  int unread = 0;
  bool fed = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  while (fed && ::ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) fed = before(deadline);
  if (!fed) ::close(fd);
  return fed ? fd : -1;
}

// Sends `signal` while the program waits for the rest of its screen.
bool interrupt(const fs::path& folder, const std::string&, pid_t pid, int signal) {
  int fd = feed_first_line(folder / "form.scr");
  if (fd < 0) return false;
  ::kill(pid, signal);
  ::close(fd);
  return true;
}

// The output is a FIFO whose reader goes away before the program writes.
bool reader_goes_away(const fs::path& folder, const std::string& out, pid_t, int) {
  int reader = ::open((folder / out).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int fd = feed_first_line(folder / "form.scr");
  if (reader >= 0) ::close(reader);
  if (fd < 0) return false;
  std::string rest = screen_bytes.substr(screen_bytes.find('\n') + 1);
  bool fed = ::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
  ::close(fd);
  return reader >= 0 && fed;
}

// ---- Cases -------------------------------------------------------------------

// The output `out` beside form.scr and form.ent, and what else lies there.
using arrangement = bool (*)(const fs::path& folder, const std::string& out, locked_paths& locks);

const std::string old_bytes = "old procedure\r\n";

bool no_output(const fs::path&, const std::string&, locked_paths&) { return true; }
bool link_to_screen(const fs::path& folder, const std::string& out, locked_paths&) {
  fs::create_symlink("form.scr", folder / out);
  return true;
}
bool hard_link_to_screen(const fs::path& folder, const std::string& out, locked_paths&) {
  fs::create_hard_link(folder / "form.scr", folder / out);
  return true;
}
bool link_to_entry(const fs::path& folder, const std::string& out, locked_paths&) {
  fs::create_symlink("form.ent", folder / out);
  return true;
}
bool hard_link_to_entry(const fs::path& folder, const std::string& out, locked_paths&) {
  fs::create_hard_link(folder / "form.ent", folder / out);
  return true;
}
bool old_output(const fs::path& folder, const std::string& out, locked_paths&) {
  write_file(folder / out, old_bytes);
  fs::permissions(folder / out, static_cast<fs::perms>(0640));
  return true;
}
bool link_to_old_file(const fs::path& folder, const std::string& out, locked_paths&) {
  fs::create_directory(folder / "real");
  write_file(folder / "real" / out, old_bytes);
  fs::permissions(folder / "real" / out, static_cast<fs::perms>(0600));
  fs::create_symlink("real/" + out, folder / out);
  return true;
}
bool hard_link_to_old_file(const fs::path& folder, const std::string& out, locked_paths&) {
  write_file(folder / "other", old_bytes);
  fs::create_hard_link(folder / "other", folder / out);
  return true;
}
bool output_fifo(const fs::path& folder, const std::string& out, locked_paths&) {
  return ::mkfifo((folder / out).c_str(), 0644) == 0;
}
bool unwritable_output(const fs::path& folder, const std::string& out, locked_paths& locks) {
  write_file(folder / out, old_bytes);
  return locks.lock(folder / out);
}
bool unwritable_folder(const fs::path& folder, const std::string& out, locked_paths& locks) {
  write_file(folder / out, old_bytes);
  return locks.lock(folder);
}

enum class said { nothing, cannot_create, cannot_write, written };

struct output_case {
  const char* name;
  arrangement arrange;
  // Acts while the program runs; false if it could not.
  bool (*meanwhile)(const fs::path& folder, const std::string& out, pid_t pid, int signal) = nullptr;
  int signal_sent = 0;
  long file_size_limit = -1;
  bool stdout_closed = false;
  bool with_name = true;
  said message = said::written;
  int exit_status = 0;
  int killed_by = 0;
  // Where the output lands: "" beside the screen, "real/" behind a link;
  // unchanged (nullptr): every file stays as it was.
  const char* written_in = "";
  friend void PrintTo(const output_case& c, std::ostream* os) { *os << c.name; }
};

// Every field but the name and the arrangement is named where it differs
// from a plain run that writes the output beside the screen.
constexpr const char* unchanged = nullptr;

const output_case output_cases[] = {
    // The output is one of the inputs: refused before anything is written.
    {.name = "link_to_screen", .arrange = link_to_screen, .message = said::cannot_create, .exit_status = 1,
     .written_in = unchanged},
    {.name = "hard_link_to_screen", .arrange = hard_link_to_screen, .message = said::cannot_create,
     .exit_status = 1, .written_in = unchanged},
    {.name = "link_to_entry", .arrange = link_to_entry, .message = said::cannot_create, .exit_status = 1,
     .written_in = unchanged},
    {.name = "hard_link_to_entry", .arrange = hard_link_to_entry, .message = said::cannot_create,
     .exit_status = 1, .written_in = unchanged},
    {.name = "unwritable_output", .arrange = unwritable_output, .message = said::cannot_create,
     .exit_status = 1, .written_in = unchanged},
    // Failed writes: 40 bytes is less than the head and the first drawing pair.
    {.name = "size_limit_through_link", .arrange = link_to_old_file, .file_size_limit = 40,
     .message = said::cannot_write, .exit_status = 1, .written_in = unchanged},
    {.name = "size_limit_through_hard_link", .arrange = hard_link_to_old_file, .file_size_limit = 40,
     .message = said::cannot_write, .exit_status = 1, .written_in = unchanged},
    {.name = "fifo_reader_goes_away", .arrange = output_fifo, .meanwhile = reader_goes_away,
     .message = said::cannot_write, .exit_status = 1, .written_in = unchanged},
    {.name = "console_goes_away", .arrange = no_output, .stdout_closed = true, .message = said::nothing,
     .exit_status = 1},
    {.name = "console_goes_away_from_usage", .arrange = no_output, .stdout_closed = true, .with_name = false,
     .message = said::nothing, .exit_status = 2, .written_in = unchanged},
    // Interrupted while the screen is still being read.
    {.name = "sigint_keeps_old_output", .arrange = old_output, .meanwhile = interrupt, .signal_sent = SIGINT,
     .message = said::nothing, .exit_status = -1, .killed_by = SIGINT, .written_in = unchanged},
    {.name = "sigterm_leaves_no_output", .arrange = no_output, .meanwhile = interrupt, .signal_sent = SIGTERM,
     .message = said::nothing, .exit_status = -1, .killed_by = SIGTERM, .written_in = unchanged},
    {.name = "sighup_keeps_linked_file", .arrange = link_to_old_file, .meanwhile = interrupt,
     .signal_sent = SIGHUP, .message = said::nothing, .exit_status = -1, .killed_by = SIGHUP,
     .written_in = unchanged},
    // Every other signal that ends a program by default.
    {.name = "sigquit_keeps_old_output", .arrange = old_output, .meanwhile = interrupt, .signal_sent = SIGQUIT,
     .message = said::nothing, .exit_status = -1, .killed_by = SIGQUIT, .written_in = unchanged},
    {.name = "sigusr1_keeps_old_output", .arrange = old_output, .meanwhile = interrupt, .signal_sent = SIGUSR1,
     .message = said::nothing, .exit_status = -1, .killed_by = SIGUSR1, .written_in = unchanged},
    {.name = "sigalrm_leaves_no_output", .arrange = no_output, .meanwhile = interrupt, .signal_sent = SIGALRM,
     .message = said::nothing, .exit_status = -1, .killed_by = SIGALRM, .written_in = unchanged},
    {.name = "sigxcpu_keeps_linked_file", .arrange = link_to_old_file, .meanwhile = interrupt,
     .signal_sent = SIGXCPU, .message = said::nothing, .exit_status = -1, .killed_by = SIGXCPU,
     .written_in = unchanged},
    // Written: the mode is kept, a link stays a link, a hard link elsewhere
    // keeps the old content, and a folder that takes no new file is written
    // in place.
    {.name = "new_output_gets_default_mode", .arrange = no_output},
    {.name = "replaced_output_keeps_its_mode", .arrange = old_output},
    {.name = "link_kept_and_its_file_replaced", .arrange = link_to_old_file, .written_in = "real/"},
    {.name = "other_hard_link_keeps_old_content", .arrange = hard_link_to_old_file},
    {.name = "unwritable_folder_writes_in_place", .arrange = unwritable_folder},
    {.name = "failed_write_in_place_keeps_the_old_file", .arrange = unwritable_folder, .file_size_limit = 40,
     .message = said::cannot_write, .exit_status = 1, .written_in = unchanged},
};

bool reads_screen_from_fifo(const output_case& c) { return c.meanwhile != nullptr; }

// Why a case has no Windows counterpart, or nullptr where it has one.
const char* not_on_windows(const output_case& c) {
#ifdef PANEL_WINDOWS_PROGRAMS
  const std::string_view name = c.name;
  if (c.signal_sent != 0)
    return "Windows has no POSIX signals; Ctrl-C reaches a console program as a console event, "
           "which this suite cannot send under Wine";
  if (name == "replaced_output_keeps_its_mode")
    return "Windows files have no permission bits: the new file gets what its folder gives";
  if (name == "link_kept_and_its_file_replaced")
    return "a rename over a symbolic link replaces the link on Windows, and Wine shows no Unix link as one";
  if (name == "fifo_reader_goes_away") return "Windows has no FIFOs";
#endif
  (void)c;
  return nullptr;
}

class output_replacement : public ::testing::TestWithParam<std::tuple<program_case, output_case>> {
 protected:
  const program_case& program() const { return std::get<0>(GetParam()); }
  const output_case& test_case() const { return std::get<1>(GetParam()); }
  std::string out() const { return std::string("form") + program().extension; }

  std::string expected_message() const {
    switch (test_case().message) {
      case said::cannot_create: return "Not able to create " + out() + ",\r\n";
      case said::cannot_write: return "Not able to write " + out() + ",\r\n";
      case said::written: return out() + " has been written.\r\n";
      case said::nothing: break;
    }
    return "";
  }

  // The folder as it was, but for the output file, now complete.
  folder_state expected_state(const folder_state& before) const {
    folder_state expected = before;
    if (test_case().written_in == nullptr) return expected;
    std::string path = test_case().written_in + out();
    auto old = before.find(path);
    fs::perms perms = old != before.end() ? old->second.perms : new_file_perms();
    expected[path] = {fs::file_type::regular, perms, program().expected("form", true)};
    return expected;
  }

  scratch_folder folder;
  locked_paths locks;  // declared after the folder, so undone before it goes
};

TEST_P(output_replacement, leaves_every_file_whole) {
  const output_case& c = test_case();
  if (const char* reason = not_on_windows(c)) GTEST_SKIP() << reason;
  write_file(folder / "form.ent", entry_bytes);
  if (reads_screen_from_fifo(c)) {
    ASSERT_EQ(::mkfifo((folder / "form.scr").c_str(), 0644), 0);
  } else {
    write_file(folder / "form.scr", screen_bytes);
  }
  if (!c.arrange(folder.path(), out(), locks)) GTEST_SKIP() << "cannot lay out this case here";
  folder_state before = state_of(folder.path());

  // SIGQUIT and SIGXCPU would leave a core file in the folder.
  struct rlimit no_core = {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  run_options options;
  options.directory = folder.path();
  options.file_size_limit = c.file_size_limit;
  options.stdout_closed = c.stdout_closed;
  std::vector<std::string> args;
  if (c.with_name) args.push_back("form");
  running_program child = start_under_test(program().path, args, options);
  if (c.meanwhile != nullptr && !c.meanwhile(folder.path(), out(), child.pid(), c.signal_sent)) {
    ::kill(child.pid(), SIGKILL);
    ADD_FAILURE() << "the program never read its screen";
  }
  run_result result = result_under_test(program().path, child.wait());

  EXPECT_EQ(result.output, expected_message());
  EXPECT_EQ(result.exit_status, c.exit_status);
  EXPECT_EQ(result.signal, c.killed_by);
  EXPECT_EQ(state_of(folder.path()), expected_state(before));
}

INSTANTIATE_TEST_SUITE_P(programs, output_replacement,
                         ::testing::Combine(::testing::ValuesIn(program_cases), ::testing::ValuesIn(output_cases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- The library on its own ------------------------------------------------

#ifndef PANEL_WINDOWS_PROGRAMS  // this build's library, not the Windows programs

TEST(output_file, left_uncommitted_leaves_nothing_behind) {
  scratch_folder folder;
  write_file(folder / "kept", old_bytes);
  folder_state before = state_of(folder.path());
  for (const char* name : {"kept", "new"}) {
    SCOPED_TRACE(name);
    {
      output_file output;
      ASSERT_EQ(output.prepare((folder / name).c_str(), {}), output_opening::ready);
      EXPECT_EQ(output.how(), output_file::method::replace);
      EXPECT_TRUE(output.sink().write("half", 4));
    }
    EXPECT_EQ(state_of(folder.path()), before);
  }
}

// In a child: prepares `path`, writes to it, abandons it first if asked,
// then sends itself SIGTERM. Returns the signal that ended the child.
int terminated_while_writing(const fs::path& path, bool abandon_first) {
  pid_t child = ::fork();
  if (child == 0) {
    output_file output;
    if (output.prepare(path.c_str(), {}) != output_opening::ready) ::_exit(3);
    output.sink().write("half", 4);
    if (abandon_first) output.abandon();
    ::raise(SIGTERM);
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(output_file, a_signal_removes_the_new_file_and_then_does_what_it_did) {
  scratch_folder folder;
  write_file(folder / "kept", old_bytes);
  folder_state before = state_of(folder.path());
  for (bool abandon_first : {false, true}) {
    SCOPED_TRACE(abandon_first ? "abandoned first" : "pending");
    EXPECT_EQ(terminated_while_writing(folder / "kept", abandon_first), SIGTERM);
    EXPECT_EQ(state_of(folder.path()), before);
  }
}

TEST(output_file, a_signal_that_was_ignored_stays_ignored) {
  scratch_folder folder;
  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGUSR1, SIG_IGN);
    output_file output;
    if (output.prepare((folder / "kept").c_str(), {}) != output_opening::ready) ::_exit(3);
    output.sink().write("whole", 5);
    ::raise(SIGUSR1);
    ::_exit(output.commit() ? 0 : 4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(state_of(folder.path()), (folder_state{{"kept", {fs::file_type::regular, new_file_perms(), "whole"}}}));
}

// What the race below swaps: the target, and the input it is made to reach.
fs::path swapped_target;
fs::path swapped_in_input;

void swap_for_link_to_input() {
  fs::remove(swapped_target);
  fs::create_symlink(swapped_in_input.filename(), swapped_target);
}
void swap_for_hard_link_to_input() {
  fs::remove(swapped_target);
  fs::create_hard_link(swapped_in_input, swapped_target);
}

// Once the target has been found to be no input, it is made one: a link
// to the screen file takes its place. What was checked is still what is
// replaced, and the screen file keeps its bytes.
TEST(output_file, a_target_swapped_for_an_input_after_the_check_leaves_the_input_alone) {
  for (void (*swap)() : {swap_for_link_to_input, swap_for_hard_link_to_input}) {
    SCOPED_TRACE(swap == swap_for_link_to_input ? "symbolic link" : "hard link");
    scratch_folder folder;
    write_file(folder / "form.scr", screen_bytes);
    write_file(folder / "form.inc", old_bytes);
    swapped_target = folder / "form.inc";
    swapped_in_input = folder / "form.scr";
    int input = ::open(swapped_in_input.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    output_file output;
    run_after_output_check(swap);
    output_preparation prepared = output.prepare(swapped_target.c_str(), {input});
    run_after_output_check(nullptr);
    ASSERT_EQ(prepared, output_opening::ready);
    EXPECT_TRUE(output.sink().write("new code\r\n", 10));
    EXPECT_TRUE(output.commit());
    ::close(input);
    EXPECT_EQ(read_file(folder / "form.scr"), screen_bytes);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "form.inc")));
    EXPECT_EQ(read_file(folder / "form.inc"), "new code\r\n");
    EXPECT_EQ(state_of(folder.path()).size(), 2u);
  }
}

// The painter's backup takes the mode of the file it copies, not of the
// backup it replaces.
TEST(output_file, a_new_file_can_take_the_mode_of_another) {
  scratch_folder folder;
  write_file(folder / "source", "secret");
  fs::permissions(folder / "source", static_cast<fs::perms>(0600));
  write_file(folder / "copy", old_bytes);
  fs::permissions(folder / "copy", static_cast<fs::perms>(0644));
  int source = ::open((folder / "source").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(source, 0);
  output_file output;
  output.take_mode_from(source);
  ASSERT_EQ(output.prepare((folder / "copy").c_str(), {source}), output_opening::ready);
  EXPECT_TRUE(output.sink().write("secret", 6));
  EXPECT_TRUE(output.commit());
  ::close(source);
  EXPECT_EQ(fs::status(folder / "copy").permissions(), static_cast<fs::perms>(0600));
}

// Asked to, a commit leaves a target that holds the bytes already as it
// is, its file and time too; any other content, even of the same length,
// replaces it.
TEST(output_file, leaves_a_target_alone_that_holds_the_bytes_already) {
  scratch_folder folder;
  struct written_case {
    const char* bytes;
    bool unchanged;
  };
  {
    for (written_case c : {written_case{"same", true}, written_case{"diff", false},
                           written_case{"same and more", false}, written_case{"sam", false}}) {
      SCOPED_TRACE(c.bytes);
      fs::path target = folder / "target";
      write_file(target, "same");
      fs::file_time_type old_time = fs::last_write_time(target) - 10s;
      fs::last_write_time(target, old_time);
      struct stat before{};
      ASSERT_EQ(::stat(target.c_str(), &before), 0);
      output_file output;
      output.leave_alone_when_same();
      ASSERT_EQ(output.prepare(target.c_str(), {}), output_opening::ready);
      EXPECT_TRUE(output.sink().write(c.bytes, std::strlen(c.bytes)));
      output_commit result = output.commit();
      EXPECT_TRUE(result.done);
      EXPECT_EQ(result.unchanged, c.unchanged);
      EXPECT_EQ(read_file(target), c.bytes);
      struct stat after{};
      ASSERT_EQ(::stat(target.c_str(), &after), 0);
      EXPECT_EQ(fs::last_write_time(target) == old_time, c.unchanged);
      if (c.unchanged) {
        EXPECT_EQ(after.st_ino, before.st_ino);
      }
      // Nothing is left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
  }
}

TEST(output_file, devices_are_written_directly) {
  output_file output;
  ASSERT_EQ(output.prepare("/dev/null", {}), output_opening::ready);
  EXPECT_EQ(output.how(), output_file::method::direct);
  EXPECT_TRUE(output.sink().write("gone", 4));
  EXPECT_TRUE(output.commit());
  EXPECT_FALSE(output.commit());
}
#endif

// ---- Runs at once ------------------------------------------------------------

class concurrent_runs : public ::testing::TestWithParam<program_case> {};

TEST_P(concurrent_runs, never_show_a_half_written_file) {
  scratch_folder folder;
  write_file(folder / "form.scr", screen_bytes);
  write_file(folder / "form.ent", entry_bytes);
  const fs::path output = folder / (std::string("form") + GetParam().extension);
  const std::string expected = GetParam().expected("form", true);
  std::atomic<int> running = 2;
  std::atomic<int> failed_runs = 0;
  auto runs = [&] {
    run_options options;
    options.directory = folder.path();
    for (int i = 0; i < 40; ++i) failed_runs += run_under_test(GetParam().path, {"form"}, options).exit_status != 0;
    --running;
  };
  std::thread first(runs), second(runs);
  int reads = 0;
  int partial = 0;
  while (running > 0) {
    int fd = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[4096];
    ssize_t size = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    ++reads;
    partial += std::string(buffer, size > 0 ? size : 0) != expected;
  }
  first.join();
  second.join();
  EXPECT_EQ(failed_runs, 0);
  EXPECT_EQ(partial, 0) << "of " << reads << " reads";
  EXPECT_EQ(read_file(output), expected);
  EXPECT_EQ(state_of(folder.path()).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(programs, concurrent_runs, ::testing::ValuesIn(program_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
