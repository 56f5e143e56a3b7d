// Inputs that are big, cannot be read or are FIFOs, through the real
// programs: every command ends, reads what it should and says what it must.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Far longer than any of these runs takes, so that a command that hangs
// fails the test instead of holding it up: `timeout` ends it with 124.
const std::string patience = "30";

run_result run_in(const fs::path& folder, const std::string& program, std::vector<std::string> args) {
  run_options options;
  options.directory = folder;
  options.capture_errors = true;
  args.insert(args.begin(), {patience, program});
  return run_program(find_program("timeout"), args, options);
}

// The strings that a generated C file paints, in order.
std::vector<std::string> painted_strings(const std::string& code) {
  std::vector<std::string> painted;
  const std::string call = "cputs(\"";
  for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at)) {
    at += call.size();
    painted.push_back(code.substr(at, code.find("\");", at) - at));
  }
  return painted;
}

// A UTF-8 drawing is converted as far as the loader reads it, here past the
// first 256 KiB: panel generate paints what panelc paints for the same
// drawing saved in code page 437.
TEST(reading, utf8_is_converted_as_far_as_the_loader_reads) {
  scratch_folder folder;
  std::string returns(300 * 1024, '\r');
  write_file(folder / "box.scr", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97" + returns + "x\r\nsecond row\r\n");
  write_file(folder / "dos.scr", "\xC9\xCD\xBB" + returns + "x\r\nsecond row\r\n");
  run_result generated = run_in(folder.path(), PANEL_PATH, {"generate", "--lang=c", "-o", "-", "box"});
  ASSERT_EQ(generated.exit_status, 0) << generated.errors;
  ASSERT_EQ(run_in(folder.path(), PANELC_PATH, {"dos"}).exit_status, 0);
  std::vector<std::string> classic = painted_strings(read_file(folder / "dos.h"));
  EXPECT_EQ(classic, (std::vector<std::string>{"\xC9\xCD\xBBx", "second row"}));
  EXPECT_EQ(painted_strings(generated.output), classic) << generated.output;
}

// A drawing whose rows stand 900 KiB of carriage returns apart, less than
// the limit, loads whole in every program.
TEST(reading, long_runs_of_carriage_returns_under_the_limit_load_whole) {
  scratch_folder folder;
  std::string returns(900 * 1024, '\r');
  write_file(folder / "far.scr", "first" + returns + "\r\n" + returns + "second\r\n" + returns);
  ASSERT_EQ(run_in(folder.path(), PANELC_PATH, {"far"}).exit_status, 0);
  EXPECT_EQ(painted_strings(read_file(folder / "far.h")),
            (std::vector<std::string>{"first", "second"}));
  run_result generated = run_in(folder.path(), PANEL_PATH, {"generate", "--lang=c", "-o", "-", "far"});
  EXPECT_EQ(generated.exit_status, 0);
  EXPECT_EQ(generated.errors, "");
  EXPECT_EQ(painted_strings(generated.output), (std::vector<std::string>{"first", "second"}));
  run_result checked = run_in(folder.path(), PANEL_PATH, {"check", "far"});
  EXPECT_EQ(checked.exit_status, 0);
  EXPECT_EQ(checked.output, "");
}

const std::string cr_run_finding =
    ": warning: more than 1 MiB of carriage returns in a row: reading stops here, so nothing "
    "after them is read; remove the carriage returns [cr-run]\n";

// What each command is expected to do with a screen of carriage returns
// without end: stop at the limit, write its file or report the finding.
struct endless_case {
  std::string program;
  std::vector<std::string> args;
  int exit_status;
  std::string output;
  std::string errors;
};

std::vector<endless_case> endless_cases(const std::string& stem) {
  std::string finding = stem + ".scr:1:1048577" + cr_run_finding;
  return {
      {PANELPAS_PATH, {stem}, 0, stem + ".inc has been written.\r\n", ""},
      {PANELC_PATH, {stem}, 0, stem + ".h has been written.\r\n", ""},
      {PANEL_PATH, {"generate", "--lang=c", "-o", "-", stem}, 0, "", finding},
      {PANEL_PATH, {"check", stem}, 1, finding, ""},
  };
}

void expect_run(const endless_case& c, const run_result& result) {
  std::string shown = fs::path(c.program).filename().string() + " " + c.args.front();
  EXPECT_EQ(result.exit_status, c.exit_status) << shown;
  if (!c.output.empty()) {
    EXPECT_EQ(result.output, c.output) << shown;
  }
  EXPECT_EQ(result.errors, c.errors) << shown;
}

// 2 MiB of carriage returns: reading stops at the first past 1 MiB, the
// classic generators write an empty screen, panel says why.
TEST(reading, a_file_of_carriage_returns_ends_at_the_limit) {
  scratch_folder folder;
  write_file(folder / "crs.scr", std::string(2 * 1024 * 1024, '\r') + "never read\r\n");
  for (const endless_case& c : endless_cases("crs")) {
    run_result result = run_in(folder.path(), c.program, c.args);
    expect_run(c, result);
  }
  EXPECT_EQ(painted_strings(read_file(folder / "crs.h")), std::vector<std::string>{});
}

// Writes carriage returns into the FIFO `path` until its reader goes away;
// ends itself after a while should no reader ever come.
pid_t feed_returns(const fs::path& path) {
  pid_t child = ::fork();
  if (child != 0) return child;
  ::alarm(60);
  ::signal(SIGPIPE, SIG_IGN);
  int fd = ::open(path.c_str(), O_WRONLY);
  std::string returns(64 * 1024, '\r');
  while (fd >= 0 && ::write(fd, returns.data(), returns.size()) > 0) {
  }
  ::_exit(0);
}

// A FIFO that sends carriage returns without end: every command ends.
TEST(reading, a_fifo_of_endless_carriage_returns_ends_at_the_limit) {
  scratch_folder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.scr").c_str(), 0600), 0);
  for (const endless_case& c : endless_cases("pipe")) {
    pid_t writer = feed_returns(folder / "pipe.scr");
    ASSERT_GT(writer, 0);
    run_result result = run_in(folder.path(), c.program, c.args);
    expect_run(c, result);
    int status;
    ::waitpid(writer, &status, 0);
  }
}

// An entry file that is there but cannot be read: an error for panel
// generate, a warning for check and show, none for the classic generators,
// which go on without it as they always have.
struct unreadable_case {
  std::string program;
  std::vector<std::string> args;
  int exit_status;
  std::string errors;  // after "p.ent: "
};

std::vector<unreadable_case> unreadable_cases(const std::string& reason) {
  std::string warning = "warning: cannot read the entry file: " + reason + "; going on without it\n";
  return {
      {PANEL_PATH, {"generate", "--lang=c", "p"}, 1, "error: cannot read the entry file: " + reason + "\n"},
      {PANEL_PATH, {"check", "p"}, 1, warning},
      {PANEL_PATH, {"show", "p"}, 0, warning},
      {PANELC_PATH, {"p"}, 0, ""},
  };
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& item : fs::directory_iterator(folder)) names.insert(item.path().filename());
  return names;
}

void expect_unreadable_entry(const scratch_folder& folder, const std::vector<std::string>& as_user,
                             const std::string& reason) {
  for (const unreadable_case& c : unreadable_cases(reason)) {
    std::vector<std::string> args = as_user;
    args.push_back(c.program);
    args.insert(args.end(), c.args.begin(), c.args.end());
    run_result result = run_in(folder.path(), args.front(), {args.begin() + 1, args.end()});
    std::string shown = reason + ": " + c.args.front();
    EXPECT_EQ(result.exit_status, c.exit_status) << shown;
    EXPECT_EQ(result.errors, c.errors.empty() ? "" : "p.ent: " + c.errors) << shown;
    if (c.args.front() == "show") {
      EXPECT_NE(result.output.find("  Name:"), std::string::npos);
    }
    // panel generate, which runs first, writes nothing.
    if (c.args.front() == "generate") {
      EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"p.ent", "p.scr"}));
    }
  }
  // panelc wrote its file without fields.
  std::string classic = read_file(folder / "p.h");
  EXPECT_EQ(classic.find("field"), std::string::npos) << classic;
  fs::remove(folder / "p.h");
}

TEST(reading, an_entry_file_that_is_a_folder_is_said) {
  scratch_folder folder;
  write_file(folder / "p.scr", "  Name:\r\n");
  fs::create_directory(folder / "p.ent");
  expect_unreadable_entry(folder, {}, "Is a directory");
}

TEST(reading, an_entry_file_that_may_not_be_read_is_said) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the programs as another user";
  scratch_folder folder;
  fs::permissions(folder.path(), fs::perms::all);
  write_file(folder / "p.scr", "  Name:\r\n");
  write_file(folder / "p.ent", "  Name: ____\r\n");
  fs::permissions(folder / "p.ent", fs::perms::none);
  expect_unreadable_entry(folder, {find_program("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"},
                          "Permission denied");
}

// A FIFO that no program opens for writing holds no command up for more
// than the 5 seconds it is given; they run side by side.
TEST(reading, a_fifo_without_a_writer_ends_every_command_in_about_5_seconds) {
  scratch_folder folder;
  write_file(folder / "p.scr", "  Name:\r\n");
  ASSERT_EQ(::mkfifo((folder / "p.ent").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "q.scr").c_str(), 0600), 0);
  const std::string no_writer = "no program opened the FIFO for writing within 5 seconds";
  std::vector<unreadable_case> cases = unreadable_cases(no_writer);
  cases.push_back({PANELPAS_PATH, {"p"}, 0, ""});
  auto started = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<running_program>> runs;
  run_options options;
  options.directory = folder.path();
  options.capture_errors = true;
  for (const unreadable_case& c : cases) {
    std::vector<std::string> args{patience, c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    runs.emplace_back(new running_program(start_program(find_program("timeout"), args, options)));
  }
  runs.emplace_back(new running_program(start_program(find_program("timeout"), {patience, PANEL_PATH, "check", "q"}, options)));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    run_result result = runs[i]->wait();
    EXPECT_EQ(result.exit_status, cases[i].exit_status) << cases[i].args.front();
    EXPECT_EQ(result.errors, cases[i].errors.empty() ? "" : "p.ent: " + cases[i].errors)
        << cases[i].args.front();
  }
  run_result screen = runs.back()->wait();
  EXPECT_EQ(screen.exit_status, 2);
  EXPECT_EQ(screen.errors, "q.scr: error: cannot open the screen file: " + no_writer + "\n");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(seconds, 4.9);
  EXPECT_LT(seconds, 10.0);
  EXPECT_TRUE(fs::exists(folder / "p.inc"));
  EXPECT_TRUE(fs::exists(folder / "p.h"));
}

}  // namespace
