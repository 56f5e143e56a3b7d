/*
 * Starts child programs with chosen output targets, limits and environment, and collects how they
 * ended and what they wrote. start_program() opens the output, prepares arguments and environment,
 * and forks; the child rearranges its descriptors and execs, while the parent gets a
 * running_program holding the pipe's read end. Its wait() drains that pipe, reaps the child and
 * reads back captured errors. Failures up to the fork throw; a child that fails before its program
 * starts shows only as exit status 126 or 127.
 */
#include "testing/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

scratch_folder::scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "panel-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

scratch_folder::~scratch_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Everything the child needs is made before the fork, so that the child
// only makes system calls.
struct child_plan {
  std::vector<std::string> arg_strings;
  std::vector<std::string> env_strings;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

child_plan plan_child(const std::string& program, const std::vector<std::string>& args,
                      const run_options& options) {
  child_plan plan;
  plan.arg_strings.push_back(program);
  plan.arg_strings.insert(plan.arg_strings.end(), args.begin(), args.end());
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string setting = *entry;
    // The name keeps its '=', so that an extra TERMINFO=x does not replace an inherited
    // TERM=xterm.
    std::string name = setting.substr(0, setting.find('=') + 1);
    bool replaced = false;
    for (const std::string& extra : options.environment) replaced |= extra.rfind(name, 0) == 0;
    if (!replaced) plan.env_strings.push_back(setting);
  }
  plan.env_strings.insert(plan.env_strings.end(), options.environment.begin(),
                          options.environment.end());
  // Pointers are taken only once both string vectors are complete, since a later push_back could
  // move the characters they point to.
  for (std::string& arg : plan.arg_strings) plan.argv.push_back(arg.data());
  plan.argv.push_back(nullptr);
  for (std::string& setting : plan.env_strings) plan.envp.push_back(setting.data());
  plan.envp.push_back(nullptr);
  return plan;
}

[[noreturn]] void exec_child(const child_plan& plan, const run_options& options, int output_fd,
                             int error_fd) {
  // Ignored signals and the blocked mask survive execve, so both are reset here.
  for (int number : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) ::signal(number, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (::dup2(output_fd, STDOUT_FILENO) < 0) ::_exit(126);
  if (error_fd >= 0 && ::dup2(error_fd, STDERR_FILENO) < 0) ::_exit(126);
  if (!options.stderr_path.empty()) {
    // Opened before the chdir, so a relative path means the test's folder; a relative program path
    // is resolved after it. Coming after error_fd, this file wins when both are given.
    int path_fd = ::open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (path_fd < 0 || ::dup2(path_fd, STDERR_FILENO) < 0) ::_exit(126);
  }
  if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
  if (options.file_size_limit >= 0) {
    // A write beyond the limit raises SIGXFSZ, which at its default ends the child and shows as
    // the result's signal.
    rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                 static_cast<rlim_t>(options.file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  ::execve(plan.argv[0], plan.argv.data(), plan.envp.data());
  ::_exit(127);
}

}  // namespace

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = folders.find(':', start);
    // For "/usr/bin:/bin", end is 8 and the next start 9; in the last entry end is npos, and
    // substr stops at the string's end.
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

running_program start_program(const std::string& program, const std::vector<std::string>& args,
                              const run_options& options) {
  int pipe_fds[2] = {-1, -1};
  int output_fd;
  if (options.stdout_path.empty()) {
    // Close-on-exec keeps other children from inheriting the write end, which would hold off end
    // of file in wait(). The copy dup2 makes stays open.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    output_fd = pipe_fds[1];
    if (options.stdout_closed) {
      ::close(pipe_fds[0]);
      pipe_fds[0] = -1;
    }
  } else {
    output_fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output_fd < 0) throw std::runtime_error("cannot open " + options.stdout_path);
  }
  // Standard error goes to a file, read when the child is done, so that
  // neither pipe can fill while the other is read.
  std::FILE* errors = options.capture_errors ? std::tmpfile() : nullptr;
  if (options.capture_errors && errors == nullptr) throw std::runtime_error("tmpfile failed");
  child_plan plan = plan_child(program, args, options);
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) exec_child(plan, options, output_fd, errors != nullptr ? ::fileno(errors) : -1);
  ::close(output_fd);
  // The parent's write end must be closed by now, or wait() would never see end of file. The read
  // end is -1 when output goes to a file.
  return running_program(child, pipe_fds[0], errors);
}

running_program::~running_program() {
  // An uncollected child is waited for here, so this blocks until it ends.
  if (!waited_) wait();
  if (errors_ != nullptr) std::fclose(errors_);
}

run_result running_program::wait() {
  run_result result;
  // Output is drained before waitpid, because a child blocked on a full pipe would never exit.
  if (output_fd_ >= 0) {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(output_fd_, buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
    ::close(output_fd_);
    output_fd_ = -1;
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  if (errors_ != nullptr) {
    // The child's descriptor shares this file's offset, which its writes left at the end.
    std::rewind(errors_);
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, errors_)) > 0) result.errors.append(buffer, count);
  }
  waited_ = true;
  return result;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const run_options& options) {
  return start_program(program, args, options).wait();
}

}  // namespace testing_support
