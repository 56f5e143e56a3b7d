// Helpers for tests that run the real programs: a scratch folder, whole-file
// reads and writes (testing/files.h), and a child process with its output
// captured. POSIX only.
#pragma once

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
  long file_size_limit = -1;        // RLIMIT_FSIZE in bytes; -1 leaves it
  std::vector<std::string> environment;  // NAME=value pairs set in the child
  bool capture_errors = false;      // capture standard error too
};

struct run_result {
  int exit_status = -1;  // -1 when the child did not exit normally
  std::string output;    // captured standard output
  std::string errors;    // captured standard error, when asked for
};

// The full path of `name` found on PATH, or an empty string.
std::string find_program(const std::string& name);

// Runs `program` with `args` (argv[1] on) and waits for it.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const run_options& options);

}  // namespace testing_support
