/*
 * Writes the panel commands' diagnostics to std::cerr; the two error reporters also hand back the
 * exit status for their caller to return. As all of it goes through that one stream, a live
 * captured_errors diverts it, and report_distinct_lines can then print the kept text without its
 * repeats.
 */
#include "programs/panel/diagnostics.h"

#include <cstring>
#include <iostream>
#include <set>

#include "charset/shown_text.h"
#include "programs/exit_status.h"

namespace panel {

std::string place_in(std::string_view file, inspect::file_position at) {
  return std::string(file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

int report_error(std::string_view where, std::string_view text) {
  std::cerr << cp437::shown_text(where) << ": error: " << cp437::shown_text(text) << "\n";
  return exit_failed;
}

void report_warning(std::string_view where, std::string_view text) {
  std::cerr << where << ": warning: " << text << "\n";
}

void report_note(std::string_view where, std::string_view text) {
  std::cerr << cp437::shown_text(where) << ": note: " << cp437::shown_text(text) << "\n";
}

int report_usage_error(std::string_view command, std::string_view text) {
  std::cerr << command << ": " << cp437::shown_text(text) << "; see '" << command << " --help'\n";
  return exit_usage;
}

bool commit_output(output_file& file, const std::string& path) {
  output_commit result = file.commit();
  if (result.done) {
    if (result.in_place)
      std::cerr << cp437::shown_text(path) << ": note: written in place, as its folder takes no new file\n";
    if (result.special_bits_dropped)
      std::cerr << cp437::shown_text(path) << ": warning: its set-user-ID or set-group-ID bit could not be kept\n";
    return true;
  }
  // The exit status report_error returns is dropped here: the caller learns of the failure from
  // false alone.
  report_error(path, std::string("could not be written completely: ") + std::strerror(result.error) +
                         (result.as_it_was ? "; it is as it was" : "; what it held could not be put back"));
  return false;
}

// kept_ must stay declared ahead of before_, so that its buffer exists when std::cerr is switched
// to it.
captured_errors::captured_errors() : before_(std::cerr.rdbuf(kept_.rdbuf())) {}

// Runs before kept_ is destroyed, so std::cerr is not left on a dead buffer; nested captures must
// end innermost first.
captured_errors::~captured_errors() { std::cerr.rdbuf(before_); }

std::string captured_errors::text() const { return kept_.str(); }

void report_distinct_lines(std::string_view text) {
  std::set<std::string_view> said;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // The line feed stays part of the line, so "a" at the very end differs from an earlier "a\n"
    // and is written too.
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (said.insert(line).second) std::cerr << line;
  }
}

}  // namespace panel
