// Helpers for tests that run the real programs: a scratch folder, whole-file
// reads and writes (testing/files.h), and a child process with its output
// captured. POSIX only.
//
// testing/ owns what the tests share and no program uses: scratch folders,
// runs of the real programs, tmux panes, fixtures in code page 437, and how
// tests are registered, labelled and given their paths (tests.cmake).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/files.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class scratch_folder {
 public:
  scratch_folder();
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct run_options {
  std::filesystem::path directory;  // where the child runs
  std::string stdout_path;          // empty: capture standard output
  std::string stderr_path;          // empty: the test's own standard error
  bool stdout_closed = false;       // standard output is a pipe nobody reads
  long file_size_limit = -1;        // RLIMIT_FSIZE in bytes; -1 leaves it
  std::vector<std::string> environment;  // NAME=value pairs set in the child
  bool capture_errors = false;      // capture standard error too
};

struct run_result {
  int exit_status = -1;  // -1 when the child did not exit normally
  int signal = 0;        // the signal that ended the child, 0 if it exited
  std::string output;    // captured standard output
  std::string errors;    // captured standard error, when asked for
};

// A child that runs while the test goes on; wait() collects it. The child
// starts with the signal dispositions a shell gives a command (SIGPIPE,
// SIGXFSZ, SIGINT, SIGTERM and SIGHUP at their defaults, none blocked),
// whatever the test process itself ignores.
class running_program {
 public:
  // `errors`, when not null, is the file that receives its standard error.
  running_program(pid_t pid, int output_fd, std::FILE* errors = nullptr)
      : pid_(pid), output_fd_(output_fd), errors_(errors) {}
  running_program(const running_program&) = delete;
  running_program& operator=(const running_program&) = delete;
  ~running_program();

  pid_t pid() const { return pid_; }
  // Reads the child's standard output to its end and waits for it to end.
  run_result wait();

 private:
  pid_t pid_;
  int output_fd_;  // the read end of its standard output, or -1
  std::FILE* errors_;
  bool waited_ = false;
};

// The full path of `name` found on PATH, or an empty string.
std::string find_program(const std::string& name);

// Starts `program` with `args` (argv[1] on).
running_program start_program(const std::string& program, const std::vector<std::string>& args,
                              const run_options& options);

// Runs `program` with `args` (argv[1] on) and waits for it.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const run_options& options);

}  // namespace testing_support
