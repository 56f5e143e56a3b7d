// The files that NAME stands for on a panel command line.
#pragma once

#include <string>
#include <string_view>

namespace panel {

struct screen_files {
  std::string stem;    // NAME with a trailing .scr dropped: DIR/BASE
  std::string base;    // BASE, the stem without its directory
  std::string screen;  // DIR/BASE.scr
  std::string entry;   // DIR/BASE.ent
};

// NAME or NAME.scr, as shell completion gives it.
screen_files screen_files_for(std::string_view name);

}  // namespace panel
