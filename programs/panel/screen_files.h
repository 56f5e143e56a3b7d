// The files that NAME stands for on a panel command line.
#pragma once

#include <string>
#include <string_view>

#include "inspect/checks.h"

namespace panel {

struct screen_files {
  std::string stem;    // NAME with a trailing .scr dropped: DIR/BASE
  std::string folder;  // DIR as cd takes it, "" for none
  std::string base;    // BASE, the stem without its directory
  std::string screen;  // DIR/BASE.scr
  std::string entry;   // DIR/BASE.ent

  // The name as the checks take it.
  inspect::screen_name checked_name() const { return {stem, folder, base}; }
};

// NAME or NAME.scr, as shell completion gives it.
screen_files screen_files_for(std::string_view name);

}  // namespace panel
