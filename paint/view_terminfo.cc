// The terminfo question asked before the view takes the terminal, apart
// from view.cc: <term.h> defines macros (lines, columns) that clash with
// ordinary names.
#include "paint/view.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace paint {

terminal_fitness terminal_fitness_of_term() {
  int found = 0;
  // With somewhere to put the result, setupterm neither prints nor exits.
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK || found != 1)
    return terminal_fitness::unknown;
  char* move_cursor = tigetstr("cup");
  bool addressable = move_cursor != nullptr && move_cursor != reinterpret_cast<char*>(-1) &&
                     tigetflag("hc") <= 0;
  del_curterm(cur_term);
  return addressable ? terminal_fitness::fit : terminal_fitness::cannot_address;
}

}  // namespace paint
