#include "programs/panel/diagnostics.h"

#include <iostream>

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

int report_usage_error(std::string_view command, std::string_view text) {
  std::cerr << command << ": " << cp437::shown_text(text) << "; see '" << command << " --help'\n";
  return exit_usage;
}

}  // namespace panel
