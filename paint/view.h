// The painter's view: draws a document on the terminal with ncursesw and
// reads the keys and the mouse. All of the terminal is here; the document
// knows nothing of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paint/document.h"
#include "paint/keys.h"

namespace paint {

// What the status lines tell besides the document itself.
struct status {
  std::string name;  // NAME, as the files are named
  line_style drawing = line_style::none;
  bool erasing = false;         // the arrows take lines away
  std::optional<int> findings;  // none until counted
  std::string encoding;         // how the files are saved: "UTF-8", "CP437"
  bool new_file = false;        // the screen file is not there yet: "new file", not "saved"
  std::string message;          // the last result, or a question
};

struct input {
  enum class kind { none, key, character, press, release, resize };
  kind what = kind::none;
  key pressed = key::other;  // kind::key: which key
  char32_t character = 0;    // kind::character: what was typed
  cell_position cell;        // kind::press and kind::release: the mouse's cell

  // The key or the character, as the key table reads them; none for the rest.
  std::optional<key_stroke> stroke() const {
    if (what == kind::key) return key_stroke(pressed);
    if (what == kind::character) return key_stroke(character);
    return std::nullopt;
  }
};

// The terminal's size that the painter needs: 25 rows and two status lines.
inline constexpr int view_rows = screen_rows + 2;
inline constexpr int view_columns = screen_columns;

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
  // or a resize; kind::none when nothing came.
  input next_input();

 private:
  bool ready_ = false;
  void* screen_ = nullptr;  // ncurses' SCREEN, kept out of this header
};

// Where a byte stands in the palette of all 256, and back.
inline constexpr int palette_columns = 16;

}  // namespace paint
