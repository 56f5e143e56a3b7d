// The painter's view: draws a document on the terminal with ncursesw and
// reads the keys and the mouse. All of the terminal is here; the document
// knows nothing of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paint/document.h"
#include "paint/keys.h"
#include "paint/status_line.h"

namespace paint {

struct input {
  // kind::text is characters that came together, as a paste sends them.
  enum class kind { none, key, character, text, press, release, resize };
  kind what = kind::none;
  key pressed = key::other;  // kind::key: which key
  char32_t character = 0;    // kind::character: what was typed; a tab is '\t'
  std::u32string text;       // kind::text: what came, tabs included
  // kind::text: it came as one paste that the terminal marked as such, its
  // line breaks as '\n' and no control character taken for a key.
  bool pasted = false;
  cell_position cell;        // kind::press and kind::release: the mouse's cell

  // The key or the character, as the key table reads them; none for the rest.
  std::optional<key_stroke> stroke() const {
    if (what == kind::key) return key_stroke(pressed);
    if (what == kind::character) return key_stroke(character);
    return std::nullopt;
  }
};

// The smallest terminal the painter works in: 24 rows show all but one row
// of the screen, and the status line over them on demand.
inline constexpr int smallest_rows = 24;
inline constexpr int smallest_columns = screen_columns;

// Whether the terminal that TERM names can run the painter, as terminfo
// tells, asked before the painter takes the terminal.
enum class terminal_fitness {
  fit,
  unknown,        // TERM is unset, or names no terminal terminfo knows
  cannot_address  // the terminal cannot move the cursor (TERM=dumb, a printer)
};
terminal_fitness terminal_fitness_of_term();

class terminal_view {
 public:
  // Takes the terminal over; ready() tells whether that worked.
  terminal_view();
  // Gives the terminal back as it was.
  ~terminal_view();
  terminal_view(const terminal_view&) = delete;
  terminal_view& operator=(const terminal_view&) = delete;

  bool ready() const { return ready_; }
  // Gives the terminal back as it was, as the destructor does, for the
  // program to stop; the next draw takes it over again.
  void suspend();
  // Takes the terminal over anew, whatever was done to it meanwhile, and
  // makes the next draw repaint all of it.
  void resume();
  bool big_enough() const;

  // Each of these draws the whole terminal and puts it on the screen.
  void show_too_small();
  void show(const document& doc, const std::optional<rectangle>& marked, const status& state);
  // Over the document as last shown:
  // The key list from its line `first` on.
  void show_help(const std::vector<std::string>& lines, int first);
  void show_palette(unsigned char selected);
  void show_list(const std::string& title, const std::vector<std::string>& lines, int selected);

  // Rings the terminal's bell, for a change that was refused.
  void bell();

  // Waits a tenth of a second at most for a key, a character, a mouse button
  // or a resize; kind::none when nothing came. Characters that are there
  // together come as one kind::text.
  input next_input();

 private:
  // One key, character or mouse event, waiting at most `wait` milliseconds.
  input read_one(int wait);
  // What the terminal sends between the marks of a paste, once the first has come.
  input read_paste();
  // Asks the terminal to mark what is pasted, or to stop, where it can.
  void mark_pastes(bool on);

  bool ready_ = false;
  void* screen_ = nullptr;  // ncurses' SCREEN, kept out of this header
  int top_ = 1;             // the first row of the screen shown, when not all are
  view_layout layout_;      // as last drawn, for the mouse
  std::optional<input> pending_;  // what ended a run of characters
  bool pastes_marked_ = false;    // the terminal marks pastes (bracketed paste)
};

// Where a byte stands in the palette of all 256, and back.
inline constexpr int palette_columns = 16;

}  // namespace paint
