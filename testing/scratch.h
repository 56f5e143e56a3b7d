// Helpers for tests that run the real programs: a scratch folder, whole-file
// reads and writes, and a child process with its output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

struct run_options {
  std::filesystem::path directory;  // where the child runs
  std::string stdout_path;          // empty: capture standard output
  std::string stderr_path;          // empty: the test's own standard error
  long file_size_limit = -1;        // RLIMIT_FSIZE in bytes; -1 leaves it
  std::vector<std::string> environment;  // NAME=value pairs set in the child
};

struct run_result {
  int exit_status = -1;  // -1 when the child did not exit normally
  std::string output;    // captured standard output
};

// The full path of `name` found on PATH, or an empty string.
std::string find_program(const std::string& name);

// Runs `program` with `args` (argv[1] on) and waits for it.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const run_options& options);

}  // namespace testing_support
