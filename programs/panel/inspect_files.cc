/*
 * Opens a drawing's screen file and optional entry file, hands the loaded pair to the checks, and
 * turns the findings into text for standard output. Nothing here prints an open failure: the
 * loaders pass a message back through `error`, and the caller decides what to do with it. Only the
 * output step writes to standard error itself.
 */
#include "programs/panel/inspect_files.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "programs/file_io.h"
#include "programs/panel/screen_files.h"

namespace panel {

bool load_layout_at(const std::string& path, inspect::layout_file& file, std::string& error) {
  int fd = open_for_reading(path.c_str());
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  file.name = path;
  fd_byte_source source(fd);
  inspect::load_layout_file(file, source);
  // Nothing read can be lost by a failed close.
  close_file(fd);
  return true;
}

// The screen file is required and the entry file is not, so only the first load reports through
// `error`. The caller owns the returned pair, which owns the entry in turn.
std::unique_ptr<layout_pair> read_layout(std::string_view name, std::string& error) {
  screen_files files = screen_files_for(name);
  auto layout = std::make_unique<layout_pair>();
  layout->stem = files.stem;
  if (!load_layout_at(files.screen, layout->screen, error)) return nullptr;
  // Loaded into its own object and moved in only after a successful open, so a null `entry` keeps
  // meaning that there is none.
  auto entry = std::make_unique<inspect::layout_file>();
  std::string ignored;
  if (load_layout_at(files.entry, *entry, ignored)) layout->entry = std::move(entry);
  return layout;
}

std::vector<inspect::finding> check_layout(const layout_pair& layout,
                                           const inspect::check_options& options) {
  return inspect::run_checks(layout.screen, layout.entry.get(), layout.stem, options);
}

// The callbacks hold `options` by reference and run while the command line is parsed, so it must
// outlive the parsing of `app`.
void declare_check_options(CLI::App& app, inspect::check_options& options) {
  app.add_option_function<std::string>(
         "--dialect",
         [&options](const std::string& dialect) {
           // The membership check below runs first, so the last branch is reached only by "both".
           // Without the option the callback does not run and `options` keeps the dialect it came
           // with.
           options.dialect = dialect == "pascal" ? inspect::dialect_choice::pascal
                             : dialect == "c"    ? inspect::dialect_choice::c
                                                 : inspect::dialect_choice::both;
         },
         "run the pascal-* checks, the c-* checks or both (the others always run)")
      ->check(CLI::IsMember({"pascal", "c", "both"}))
      ->default_str("both");
  // One comma-separated list each time, so that the names after it stay
  // drawings; given again, the lists add up.
  app.add_option_function<std::vector<std::string>>(
         "--ignore",
         [&options](const std::vector<std::string>& names) {
           // The validator below has let through only names of checks.
           for (const std::string& name : names) {
             // All lists arrive in one call: `--ignore a,b --ignore c` gives a, b, c. They are
             // appended, so a name given twice is stored twice.
             if (std::optional<inspect::check_id> check = inspect::check_named(name))
               options.ignore.push_back(*check);
           }
         },
         "drop these checks, by name")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->delimiter(',')
      ->check(CLI::Validator(
          [](std::string& name) {
            // CLI11 takes an empty string as acceptance and any other as the error to show.
            return inspect::check_named(name) ? std::string()
                                              : "'" + name + "' is not the name of a check";
          },
          "", "check name"))
      ->type_name("CHECK,...");
}

// Each line ends in a line feed, the last included; no findings give an empty string.
std::string findings_text(const std::vector<inspect::finding>& findings) {
  std::string text;
  for (const inspect::finding& f : findings) text += inspect::format_finding(f) + "\n";
  return text;
}

bool write_output(std::string_view text, std::string_view command) {
  fd_byte_sink out(standard_output());
  if (out.write(text.data(), text.size())) return true;
  std::cerr << "panel " << command << ": cannot write standard output: " << std::strerror(errno)
            << "\n";
  return false;
}

}  // namespace panel
