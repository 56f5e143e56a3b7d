// The files that NAME stands for on a panel command line.
#pragma once

#include <string>
#include <string_view>

#include "inspect/checks.h"

namespace panel {

struct screen_files {
  std::string stem;    // NAME with its .scr extension dropped: DIR/BASE
  std::string folder;  // DIR as cd takes it, "" for none
  std::string base;    // BASE, the stem without its directory
  std::string screen;  // DIR/BASE.scr, or the file whose extension differs from it only in case
  std::string entry;   // DIR/BASE.ent, likewise

  // The name as the checks take it.
  inspect::screen_name checked_name() const { return {stem, folder, base}; }
  // The names that panelpas and panelc open for the stem, whatever is on disk.
  std::string classic_screen() const { return stem + ".scr"; }
  std::string classic_entry() const { return stem + ".ent"; }
};

// The files of NAME. NAME and NAME.scr mean the screen NAME.scr, as shell
// completion gives it; when there is no such file but one whose extension
// differs only in case (NAME.SCR, as DOS wrote it), that one. A NAME whose
// extension is .scr in another case (FORM.SCR) names that file itself. The
// entry file is the stem's .ent cased as the screen's extension is, or when
// there is none, an existing one in another case; none exists: the first.
// NAME.ent names the screen as NAME does; NAME.ENT (another case) names
// that file as the entry file, and the screen preferably cased alike.
screen_files screen_files_for(std::string_view name);

// Whether `path` ends in .ent, in any case: the name of an entry file.
bool names_entry_file(std::string_view path);

}  // namespace panel
