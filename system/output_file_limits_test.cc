// How the programs replace their output where the system sets limits: a
// folder that takes no new file, a file-size limit, a file system with no
// room or no free inode, and a group the user belongs to. Each case runs
// the real programs in a scratch folder, as another user where it must.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_cases.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

const std::string old_bytes = "old procedure\r\n";
constexpr unsigned nobody = 65534;
constexpr unsigned member_group = 12345;  // a group only the runs below are in

// The run of one program that writes the code for `form`, and how it
// names its file and its messages.
struct writer {
  const char* name;
  std::vector<std::string> command;
  const char* output;
  bool classic;  // panelpas or panelc: messages on standard output
  friend void PrintTo(const writer& w, std::ostream* os) { *os << w.name; }
};

const writer writers[] = {
    {"panelpas", {PANELPAS_PATH, "form"}, "form.inc", true},
    {"panelc", {PANELC_PATH, "form"}, "form.h", true},
    {"panel_generate", {PANEL_PATH, "generate", "--lang=c", "form"}, "form.h", false},
};

// What a run says: the classic programs on standard output in CR LF lines,
// panel generate on standard error.
std::string classic_line(const std::string& text) { return text + "\r\n"; }

// Why programs cannot be run as another user here, or nullptr.
const char* cannot_switch_user() {
  if (::geteuid() != 0) return "only root can run the programs as another user";
  if (find_program("setpriv").empty()) return "setpriv is not installed";
  return nullptr;
}

// Runs `command` in `folder` as user and group 65534, in `groups` alone
// (none when empty), through sh -c with `ulimit -f LIMIT` first when
// `limit` is not empty.
run_result run_as_nobody(const fs::path& folder, const std::vector<std::string>& command,
                         const std::string& groups = "", const std::string& limit = "") {
  std::vector<std::string> args{"--reuid=65534", "--regid=65534",
                                groups.empty() ? "--clear-groups" : "--groups=" + groups, "sh", "-c",
                                (limit.empty() ? "" : "ulimit -f " + limit + "; ") + "exec \"$@\"", "sh"};
  args.insert(args.end(), command.begin(), command.end());
  run_options options;
  options.directory = folder;
  options.capture_errors = true;
  return run_program(find_program("setpriv"), args, options);
}

run_result run_as_root(const fs::path& folder, const std::vector<std::string>& command) {
  run_options options;
  options.directory = folder;
  options.capture_errors = true;
  return run_program(command.front(), {command.begin() + 1, command.end()}, options);
}

// The code a writer makes of the files in `folder`, made in a copy of them.
std::string code_for(const writer& w, const fs::path& folder) {
  scratch_folder copy;
  for (const char* name : {"form.scr", "form.ent"})
    if (fs::exists(folder / name)) fs::copy_file(folder / name, copy / name);
  run_as_root(copy.path(), w.command);
  return read_file(copy / w.output);
}

struct stat status_of(const fs::path& path) {
  struct stat status = {};
  ::stat(path.c_str(), &status);
  return status;
}

// A screen whose code is larger than 512 bytes, one block of `ulimit -f`.
std::string large_screen() {
  std::string screen;
  for (int row = 0; row < 20; ++row) screen += "  Row " + std::to_string(row) + std::string(60, '=') + "\r\n";
  return screen;
}

// ---- A folder that takes no new file -----------------------------------------

// The folder is root's; the output file is the user's own. The file is
// written in place, and only once the whole content has room.
class unwritable_folder : public ::testing::TestWithParam<writer> {
 protected:
  void SetUp() override {
    if (const char* reason = cannot_switch_user()) GTEST_SKIP() << reason;
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    write_file(folder / "form.scr", screen_bytes);
    write_file(folder / "form.ent", entry_bytes);
    write_file(output(), old_bytes);
    ASSERT_EQ(::chown(output().c_str(), nobody, nobody), 0);
  }
  fs::path output() const { return folder / GetParam().output; }
  scratch_folder folder;
};

TEST_P(unwritable_folder, writes_in_place_and_says_so) {
  const writer& w = GetParam();
  std::string expected = code_for(w, folder.path());
  run_result run = run_as_nobody(folder.path(), w.command);
  EXPECT_EQ(run.exit_status, 0);
  if (w.classic) {
    EXPECT_EQ(run.output, classic_line(std::string(w.output) + " has been written."));
    EXPECT_EQ(run.errors, std::string(w.name) + ": " + w.output +
                              " was written in place, as its folder takes no new file\n");
  } else {
    EXPECT_EQ(run.errors,
              std::string(w.output) + ": note: written in place, as its folder takes no new file\n");
  }
  EXPECT_EQ(read_file(output()), expected);
  EXPECT_EQ(status_of(output()).st_uid, nobody);
}

// The new content is larger than the limit; the old file is left whole
// rather than cut.
TEST_P(unwritable_folder, beyond_the_file_size_limit_keeps_the_old_file) {
  const writer& w = GetParam();
  write_file(folder / "form.scr", large_screen());
  fs::remove(folder / "form.ent");
  run_result run = run_as_nobody(folder.path(), w.command, "", "1");
  EXPECT_EQ(run.exit_status, 1);
  if (w.classic) {
    EXPECT_EQ(run.output, classic_line(std::string("Not able to write ") + w.output + ","));
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_EQ(run.errors, std::string(w.output) +
                              ": error: could not be written completely: File too large; it is as it was\n");
  }
  EXPECT_EQ(read_file(output()), old_bytes);
}

TEST_P(unwritable_folder, a_new_file_is_refused_with_the_reason) {
  const writer& w = GetParam();
  fs::remove(output());
  run_result run = run_as_nobody(folder.path(), w.command);
  EXPECT_EQ(run.exit_status, 1);
  if (w.classic) {
    EXPECT_EQ(run.output, classic_line(std::string("Not able to create ") + w.output + ","));
  } else {
    EXPECT_EQ(run.errors, std::string(w.output) + ": error: cannot be created: Permission denied\n");
  }
  EXPECT_FALSE(fs::exists(output()));
}

INSTANTIATE_TEST_SUITE_P(programs, unwritable_folder, ::testing::ValuesIn(writers),
                         [](const auto& info) { return std::string(info.param.name); });

// The code would go in place, but the rule cannot be made: nothing is
// written, and the code file is as it was.
TEST(unwritable_folder_with_depfile, a_rule_that_cannot_be_made_leaves_the_code_file_as_it_was) {
  if (const char* reason = cannot_switch_user()) GTEST_SKIP() << reason;
  scratch_folder folder;
  fs::permissions(folder.path(), static_cast<fs::perms>(0755));
  fs::create_directory(folder / "ro");
  write_file(folder / "ro" / "person.scr", "  Name:\r\n  Age:\r\n");
  write_file(folder / "ro" / "person.ent", "  Name: ____\r\n  Age:  99\r\n");
  write_file(folder / "ro" / "person.h", old_bytes);
  ASSERT_EQ(::chown((folder / "ro" / "person.h").c_str(), nobody, nobody), 0);
  run_result run = run_as_nobody(folder.path(), {PANEL_PATH, "generate", "--lang=c", "-o", "ro/person.h",
                                                 "--depfile=/nonexistent/x.d", "ro/person"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "/nonexistent/x.d: error: cannot be created: No such file or directory\n");
  EXPECT_EQ(read_file(folder / "ro" / "person.h"), old_bytes);
}

// ---- A file system without room --------------------------------------------

// A tmpfs of its own, unmounted when the object goes.
class small_tmpfs {
 public:
  small_tmpfs(const fs::path& where, const char* options) : where_(where) {
    fs::create_directory(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
  }
  ~small_tmpfs() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

// Makes empty files in `folder` until no inode is left.
void take_every_inode(const fs::path& folder) {
  for (int i = 0; i < 10000; ++i) {
    std::ofstream file(folder / ("inode-" + std::to_string(i)));
    if (!file) return;
  }
}

// Fills `folder`'s file system to its last byte.
void take_every_block(const fs::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  std::string block(4096, 'x');
  while (filler.write(block.data(), block.size())) {}
}

struct full_case {
  const char* name;
  const char* options;
  void (*fill)(const fs::path& folder);
  const char* classic_said;  // before the output's name
  const char* panel_said;    // after it
  friend void PrintTo(const full_case& c, std::ostream* os) { *os << c.name; }
};

const full_case full_cases[] = {
    // The new file cannot be made: that is the error, and the old file stays.
    {"no_free_inode", "size=1m,nr_inodes=16", take_every_inode, "Not able to create ",
     ": error: cannot be created: No space left on device\n"},
    {"no_free_block", "size=64k", take_every_block, "Not able to write ",
     ": error: could not be written completely: No space left on device; it is as it was\n"},
};

class full_file_system : public ::testing::TestWithParam<std::tuple<writer, full_case>> {};

TEST_P(full_file_system, keeps_the_old_file_and_says_why) {
  const auto& [w, c] = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a tmpfs";
  scratch_folder folder;
  small_tmpfs disk(folder / "disk", c.options);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  fs::path place = folder / "disk";
  write_file(place / "form.scr", screen_bytes);
  write_file(place / "form.ent", entry_bytes);
  write_file(place / w.output, old_bytes);
  c.fill(place);
  auto entries = std::distance(fs::directory_iterator(place), fs::directory_iterator());
  run_result run = run_as_root(place, w.command);
  EXPECT_EQ(run.exit_status, 1);
  if (w.classic) {
    EXPECT_EQ(run.output, classic_line(c.classic_said + std::string(w.output) + ","));
  } else {
    EXPECT_EQ(run.errors, w.output + std::string(c.panel_said));
  }
  EXPECT_EQ(read_file(place / w.output), old_bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), entries);
}

INSTANTIATE_TEST_SUITE_P(programs, full_file_system,
                         ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(full_cases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// ---- A group the user is in ------------------------------------------------

// root's file of a group the user is in, in a folder that group may write:
// the new file is the user's, but keeps the group and, with it, the
// set-group-ID bit; the set-user-ID bit of root's file cannot be kept, and
// panel generate says so.
class group_member : public ::testing::TestWithParam<writer> {};

TEST_P(group_member, keeps_the_group_of_the_file_it_replaces) {
  const writer& w = GetParam();
  if (const char* reason = cannot_switch_user()) GTEST_SKIP() << reason;
  scratch_folder folder;
  ASSERT_EQ(::chown(folder.path().c_str(), 0, member_group), 0);
  fs::permissions(folder.path(), static_cast<fs::perms>(0775));
  write_file(folder / "form.scr", screen_bytes);
  write_file(folder / "form.ent", entry_bytes);
  fs::path output = folder / w.output;
  write_file(output, old_bytes);
  ASSERT_EQ(::chown(output.c_str(), 0, member_group), 0);
  ASSERT_EQ(::chmod(output.c_str(), 06664), 0);
  std::string expected = code_for(w, folder.path());

  run_result run = run_as_nobody(folder.path(), w.command, std::to_string(member_group));
  EXPECT_EQ(run.exit_status, 0);
  if (w.classic) {
    EXPECT_EQ(run.output, classic_line(std::string(w.output) + " has been written."));
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_EQ(run.errors,
              std::string(w.output) + ": warning: its set-user-ID or set-group-ID bit could not be kept\n");
  }
  struct stat status = status_of(output);
  EXPECT_EQ(read_file(output), expected);
  EXPECT_EQ(status.st_uid, nobody);
  EXPECT_EQ(status.st_gid, member_group);
  EXPECT_EQ(status.st_mode & 07777, 02664u);
}

INSTANTIATE_TEST_SUITE_P(programs, group_member, ::testing::ValuesIn(writers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
