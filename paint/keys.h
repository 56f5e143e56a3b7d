// The painter's keys: one table that binds each key, in each mode of the
// painter, to a named action. The hint line, every prompt that names a key,
// the F1 screen and the manual page are made from it, and the view turns
// what the terminal reports into its keys, so no other code names a key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace paint {

// The keys that type no character, as the painter tells them apart.
enum class key : unsigned char {
  other,  // any key the painter does not tell apart
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
  up, down, left, right, home, end, page_up, page_down, insert, delete_key, backspace, enter,
  escape,
  ctrl_a, ctrl_b, ctrl_c, ctrl_d, ctrl_e, ctrl_f, ctrl_g, ctrl_h, ctrl_i, ctrl_j, ctrl_k, ctrl_l,
  ctrl_m, ctrl_n, ctrl_o, ctrl_p, ctrl_q, ctrl_r, ctrl_s, ctrl_t, ctrl_u, ctrl_v, ctrl_w, ctrl_x,
  ctrl_y, ctrl_z,
  last = ctrl_z,  // stays the last one
};

// What the painter reacts to: a key, or a character typed.
struct key_stroke {
  key pressed = key::other;  // when `character` is 0
  char32_t character = 0;    // a typed character; those in the table are ASCII

  constexpr key_stroke(key k) : pressed(k) {}  // not explicit: the table lists keys
  constexpr explicit key_stroke(char32_t typed) : character(typed) {}
  friend bool operator==(const key_stroke&, const key_stroke&) = default;
};

// Where the painter is: each mode reads the keys its own way.
enum class mode : unsigned char {
  edit,      // painting the screen
  fill,      // after Ctrl-F, waiting for the character to fill with
  palette,   // choosing a glyph from all 256
  findings,  // the list of panel check findings
  question,  // a question that waits for yes or no
  help,      // the list of keys
  on_disk,   // a save found a file changed on disk: overwrite, reload or cancel
  file_name, // typing the name to save as
};

enum class action : unsigned char {
  help, save, save_as, palette, switch_layer, draw_single, draw_double, erase_lines, mark, check,
  generate, quit, undo, redo, toggle_insert, up, down, left, right, row_start, row_end, first_row,
  last_row,
  next_line, backspace, delete_here, insert_row, delete_row, box_single, box_double, fill,
  copy, cut, paste, cancel, choose, close, yes, no, overwrite, reload,
  finding_marks, show_status,
  last = show_status,  // stays the last one
};

struct key_binding {
  key_stroke stroke;
  mode in;
  action what;
  // What the mode's hint says of the key, or nullptr when the hint leaves it
  // out; "" names the key alone.
  const char* hint;
  // One line for F1 and the manual; a second key for the same action gets
  // ", as FIRST" after it.
  const char* description;
};

// A mode as F1 and the manual head its keys.
struct mode_heading {
  mode which;
  const char* title;                 // nullptr for the mode listed first, without a heading
  std::optional<action> opened_by;   // the key of this action in mode::edit opens the mode
};

// Every binding, each mode's in the order F1 lists them.
std::span<const key_binding> key_bindings();

// Every mode, in the order F1 lists them.
std::span<const mode_heading> mode_headings();

// The action bound to `stroke` in mode `in`, if any.
std::optional<action> action_for(mode in, key_stroke stroke);

// The key's name: "F1", "Ctrl-S", "y"; with `short_form` "^S" for Ctrl-S.
std::string key_name(key_stroke stroke, bool short_form = false);

// The keys bound to `what` in mode `in`, as "Ctrl-S or F2".
std::string keys_for(mode in, action what);

// The keys that mode `in` names in its hint, each with its words, joined by
// `separator`: keys of one action joined by " or " ("Esc or F1 to close"),
// actions that share their words by "/" ("F5/F6 lines").
std::string key_hint(mode in, std::string_view separator, bool short_names = false);

// The binding's description as F1 and the manual show it.
std::string key_description(const key_binding& binding);

// The heading of a mode's keys, as "In the palette (F3):"; empty for none.
std::string heading_of(const mode_heading& heading);

// The key list of F1: each key, its name padded to key_column, and the
// heading of each mode after an empty line.
inline constexpr int key_column = 11;
std::vector<std::string> key_help_lines();

// The key a control character is, as a terminal in raw mode sends it; none
// when `code` types a character.
std::optional<key> control_key(char32_t code);

// Function key `number`, F1 to F10; key::other for any other number.
key function_key(int number);

}  // namespace paint
