/*
 * Holds the key bindings in one constant table and answers each question about keys by scanning it
 * from the top. On the input side, control_key and function_key turn terminal codes into key
 * values, and action_for turns a key and a mode into an action. On the text side, key_name spells
 * a single key, and the hints, headings and help lines are built on it from the same rows. No
 * function changes any state, so calls may come in any order. The order of the rows does matter:
 * it sets the order of the hints and which of several keys for an action counts as the first.
 */
#include "paint/keys.h"

#include <algorithm>

namespace paint {

namespace {

// The character constructor of key_stroke is explicit, so a bare 'y' would not compile as a table
// entry; this makes the conversion short.
constexpr key_stroke typed(char32_t character) { return key_stroke(character); }

// Within a mode, a key may stand only once, because action_for stops at the first match. The first
// row for an action is the one later rows refer to, so F2 reads "save, as Ctrl-S". Rows that share
// hint words must stay next to each other to be merged in the hint. Upper and lower case letters
// are different strokes and need a row each; the second has a null hint so that the hint names the
// letter once.
const key_binding bindings[] = {
    {key::f1, mode::edit, action::help, "keys", "show every key"},
    {key::ctrl_s, mode::edit, action::save, "save",
     "save NAME.scr, and NAME.ent when it has fields or existed before"},
    {key::f2, mode::edit, action::save, nullptr, "save"},
    {key::ctrl_w, mode::edit, action::save_as, nullptr,
     "save as: write the drawing under another name, and go on there"},
    {key::f3, mode::edit, action::palette, nullptr,
     "place any code page 437 character, chosen from all the glyphs"},
    {key::f4, mode::edit, action::switch_layer, "layer",
     "switch layers: screen, or fields, where edits act on the marks alone"},
    {key::f5, mode::edit, action::draw_single, "lines",
     "single-line drawing on or off: the arrow keys draw lines"},
    {key::f6, mode::edit, action::draw_double, "lines", "double-line drawing on or off"},
    {key::ctrl_e, mode::edit, action::erase_lines, nullptr,
     "erase lines on or off: each arrow takes away the line it crosses"},
    {key::f7, mode::edit, action::mark, "mark",
     "start marking a rectangle at the cursor, or stop marking"},
    {key::f8, mode::edit, action::check, "check",
     "list the findings for the outputs; Enter puts the cursor on one"},
    {key::ctrl_t, mode::edit, action::finding_marks, nullptr,
     "show or hide the bold underline on the cells that have findings"},
    {key::ctrl_g, mode::edit, action::show_status, nullptr,
     "show the status line until the next key, on 25 rows or fewer"},
    {key::f9, mode::edit, action::generate, "generate",
     "save, then write panel.toml's outputs, or panelpas's and panelc's"},
    {key::ctrl_q, mode::edit, action::quit, "quit",
     "quit; asks first when there are unsaved changes"},
    {key::f10, mode::edit, action::quit, nullptr, "quit"},
    {key::ctrl_z, mode::edit, action::undo, nullptr,
     "undo a step (a typed run, a line, a paste), back to the opened files"},
    {key::ctrl_y, mode::edit, action::redo, nullptr, "redo what was undone"},
    {key::insert, mode::edit, action::toggle_insert, nullptr,
     "insert or overwrite: insert moves the row right, up to column 80"},
    {key::up, mode::edit, action::up, nullptr, "move up (drawing: draw a line up)"},
    {key::down, mode::edit, action::down, nullptr, "move down (drawing: draw a line down)"},
    {key::left, mode::edit, action::left, nullptr, "move left (drawing: draw a line left)"},
    {key::right, mode::edit, action::right, nullptr, "move right (drawing: draw a line right)"},
    {key::home, mode::edit, action::row_start, nullptr, "go to column 1"},
    {key::end, mode::edit, action::row_end, nullptr,
     "go past the last character or field mark of the row"},
    {key::page_up, mode::edit, action::first_row, nullptr, "go to row 1"},
    {key::page_down, mode::edit, action::last_row, nullptr, "go to row 25"},
    {key::enter, mode::edit, action::next_line, nullptr, "go to column 1 of the next row"},
    {key::backspace, mode::edit, action::backspace, nullptr,
     "blank the cell left of the cursor and move there (insert: delete it)"},
    {key::delete_key, mode::edit, action::delete_here, nullptr,
     "blank the cell (insert: delete it), or the rectangle and its marks"},
    {key::ctrl_n, mode::edit, action::insert_row, nullptr,
     "insert an empty row at the cursor in both layers; row 25 drops off"},
    {key::ctrl_k, mode::edit, action::delete_row, nullptr,
     "delete the cursor's row in both layers"},
    {key::ctrl_b, mode::edit, action::box_single, nullptr,
     "box the marked rectangle with a single line"},
    {key::ctrl_d, mode::edit, action::box_double, nullptr,
     "box the marked rectangle with a double line"},
    {key::ctrl_f, mode::edit, action::fill, nullptr,
     "fill the marked rectangle with the next character typed"},
    {key::ctrl_c, mode::edit, action::copy, nullptr,
     "copy the marked rectangle and the marks on it"},
    {key::ctrl_x, mode::edit, action::cut, nullptr,
     "cut the marked rectangle and its marks: copy it, then blank it"},
    {key::ctrl_v, mode::edit, action::paste, nullptr,
     "paste what was copied or cut, marks and all, top left at the cursor"},
    {key::escape, mode::edit, action::cancel, nullptr, "stop marking, drawing or erasing"},

    {key::f3, mode::fill, action::palette, "to choose one",
     "choose the character from all the glyphs"},
    {key::escape, mode::fill, action::cancel, nullptr,
     "fill nothing; so does any other key that types no character"},

    {key::enter, mode::palette, action::choose, "places it", "place the chosen glyph"},
    {key::escape, mode::palette, action::close, "closes", "close the palette, placing nothing"},
    {key::f3, mode::palette, action::close, nullptr, "close the palette"},
    {key::left, mode::palette, action::left, nullptr, "choose the glyph before"},
    {key::right, mode::palette, action::right, nullptr, "choose the glyph after"},
    {key::up, mode::palette, action::up, nullptr, "choose the glyph a row up"},
    {key::down, mode::palette, action::down, nullptr, "choose the glyph a row down"},

    {key::enter, mode::findings, action::choose, "goes to the place",
     "put the cursor on the chosen finding's cell, in its layer"},
    {key::escape, mode::findings, action::close, "closes", "close the list"},
    {key::f8, mode::findings, action::close, nullptr, "close the list"},
    {key::up, mode::findings, action::up, nullptr, "choose the finding above"},
    {key::down, mode::findings, action::down, nullptr, "choose the finding below"},

    {typed('y'), mode::question, action::yes, "", "yes"},
    {typed('Y'), mode::question, action::yes, nullptr, "yes"},
    {typed('n'), mode::question, action::no, "", "no"},
    {typed('N'), mode::question, action::no, nullptr, "no"},
    {key::escape, mode::question, action::no, nullptr, "no"},

    {key::up, mode::help, action::up, "to scroll", "scroll up a line"},
    {key::down, mode::help, action::down, "to scroll", "scroll down a line"},
    {key::page_up, mode::help, action::up, nullptr, "scroll up a line"},
    {key::page_down, mode::help, action::down, nullptr, "scroll down a line"},
    {key::escape, mode::help, action::close, "to close", "close this list"},
    {key::f1, mode::help, action::close, "to close", "close this list"},

    {typed('o'), mode::on_disk, action::overwrite, "overwrite",
     "save over the files on disk, keeping the changed ones as ~ backups"},
    {typed('O'), mode::on_disk, action::overwrite, nullptr, "overwrite"},
    {typed('r'), mode::on_disk, action::reload, "reload",
     "read the files from disk again, dropping what was not saved"},
    {typed('R'), mode::on_disk, action::reload, nullptr, "reload"},
    {typed('c'), mode::on_disk, action::cancel, "cancel", "save nothing"},
    {typed('C'), mode::on_disk, action::cancel, nullptr, "cancel"},
    {key::escape, mode::on_disk, action::cancel, nullptr, "cancel"},

    {key::enter, mode::file_name, action::choose, "saves",
     "save under the name typed (NAME, NAME.scr or NAME.ent)"},
    {key::backspace, mode::file_name, action::backspace, nullptr, "take back the last character"},
    {key::escape, mode::file_name, action::cancel, "cancels", "save nothing"},
};

// key_help_lines walks this list, so a mode left out would lose its keys from the help, and one
// listed twice would show them twice. An action given here is looked up among the mode::edit
// bindings, whichever mode the row describes.
const mode_heading headings[] = {
    {mode::edit, nullptr, std::nullopt},
    {mode::fill, "Choosing the character to fill with", action::fill},
    {mode::palette, "In the palette of all glyphs", action::palette},
    {mode::findings, "In the list of findings", action::check},
    {mode::question, "When asked yes or no", std::nullopt},
    {mode::help, "In the list of keys", action::help},
    {mode::on_disk, "When a save finds a file changed on disk since it was read", std::nullopt},
    {mode::file_name, "Typing the name to save as", action::save_as},
};

// Runs parallel to the enumerators from key::up to key::escape, which key_name uses as the index:
// key::up is 0 and key::escape is 12. A key added or moved in that range needs the same change
// here, or the names after it shift.
const char* const named_keys[] = {
    "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
    "Backspace", "Enter", "Esc",
};

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    // Tests the text so far, not the position, so empty parts at the front bring no separator with
    // them.
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

// The span views the static table itself, not a copy; key_description relies on being handed these
// very elements.
std::span<const key_binding> key_bindings() { return bindings; }

std::span<const mode_heading> mode_headings() { return headings; }

std::optional<action> action_for(mode in, key_stroke stroke) {
  for (const key_binding& binding : bindings) {
    // Equality covers both the key and the character, so a typed character matches only typed()
    // rows. An unbound stroke, such as a letter typed in mode::edit, falls through to no action.
    if (binding.in == in && binding.stroke == stroke) return binding.what;
  }
  return std::nullopt;
}

std::string key_name(key_stroke stroke, bool short_form) {
  // The cast keeps a single char, which is enough for the ASCII characters that the table binds.
  if (stroke.character != 0) return std::string(1, static_cast<char>(stroke.character));
  int k = static_cast<int>(stroke.pressed);
  // The tests run from the highest group of enumerators down, each relying on the ones before it
  // having failed; in another order, Ctrl keys would index past named_keys.
  if (stroke.pressed >= key::ctrl_a) {
    // The Ctrl enumerators follow the alphabet: key::ctrl_s is 18 after key::ctrl_a, and 'A' + 18
    // is 'S'.
    char letter = static_cast<char>('A' + k - static_cast<int>(key::ctrl_a));
    return std::string(short_form ? "^" : "Ctrl-") + letter;
  }
  if (stroke.pressed >= key::up) return named_keys[k - static_cast<int>(key::up)];
  if (stroke.pressed >= key::f1) return std::string("F").append(std::to_string(k - static_cast<int>(key::f1) + 1));
  // Only key::other gets this far.
  return "";
}

// Counts rows without a hint too, so action::yes in mode::question gives "y or Y". The result is
// empty when the mode does not bind the action.
std::string keys_for(mode in, action what) {
  std::vector<std::string> names;
  for (const key_binding& binding : bindings) {
    if (binding.in == in && binding.what == what) names.push_back(key_name(binding.stroke));
  }
  return join(names, " or ");
}

std::string key_hint(mode in, std::string_view separator, bool short_names) {
  std::vector<const key_binding*> named;
  for (const key_binding& binding : bindings) {
    // An empty hint is kept, since it still names its key; only null leaves the row out.
    if (binding.in == in && binding.hint != nullptr) named.push_back(&binding);
  }
  std::vector<std::string> pieces;
  for (std::size_t start = 0, end; start < named.size(); start = end) {
    // A run of keys with the same words: each action's keys, then the words.
    std::string_view words = named[start]->hint;
    // Compares the words, not the pointers. The first row always equals itself, so each run holds
    // at least one row and the outer loop moves on.
    for (end = start; end < named.size() && named[end]->hint == words; ++end) {}
    std::vector<std::string> actions;
    std::vector<action> seen;
    for (std::size_t i = start; i < end; ++i) {
      // An action met earlier in the run has already gathered all its keys. In mode::help, Esc and
      // F1 both close, so F1 is skipped here and the run reads "Esc or F1 to close".
      if (std::find(seen.begin(), seen.end(), named[i]->what) != seen.end()) continue;
      seen.push_back(named[i]->what);
      std::vector<std::string> names;
      // Starting at i is enough: an earlier row with this action would have put it in `seen`.
      for (std::size_t j = i; j < end; ++j) {
        if (named[j]->what == named[i]->what)
          names.push_back(key_name(named[j]->stroke, short_names));
      }
      actions.push_back(join(names, " or "));
    }
    std::string piece = join(actions, "/");
    // With empty words nothing follows the keys, not even a space: the question's hint is "y/n".
    if (!words.empty()) piece.append(" ").append(words);
    pieces.push_back(piece);
  }
  return join(pieces, separator);
}

std::string key_description(const key_binding& binding) {
  std::string text = binding.description;
  for (const key_binding& other : bindings) {
    // Compares addresses, so `binding` must be an element of the table; a copy would find its own
    // original and be described "as" itself. Stopping here also leaves the first key of an action
    // without the suffix.
    if (&other == &binding) break;
    if (other.in == binding.in && other.what == binding.what)
      return text + ", as " + key_name(other.stroke);
  }
  return text;
}

std::string heading_of(const mode_heading& heading) {
  if (heading.title == nullptr) return "";
  std::string text = heading.title;
  // For the palette, action::palette is bound to F3 in mode::edit, which gives "In the palette of
  // all glyphs (F3):".
  if (heading.opened_by) text += " (" + keys_for(mode::edit, *heading.opened_by) + ")";
  return text + ":";
}

std::vector<std::string> key_help_lines() {
  std::vector<std::string> lines;
  for (const mode_heading& heading : headings) {
    // The mode without a title adds neither line, so the list opens directly with its first key.
    if (heading.title != nullptr) lines.insert(lines.end(), {"", heading_of(heading)});
    for (const key_binding& binding : bindings) {
      if (binding.in != heading.which) continue;
      std::string line = key_name(binding.stroke);
      // Pads the name, but would also cut one longer than key_column. The longest now,
      // "Backspace", has 9 characters and leaves two spaces before the description.
      line.resize(key_column, ' ');
      lines.push_back(line + key_description(binding));
    }
  }
  return lines;
}

// The switch must come before the range test: codes 8, 9, 10 and 13 lie within 1 to 26 and would
// otherwise come out as Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M. Those four keys are therefore never
// returned, and a binding to one would not be reached from here.
std::optional<key> control_key(char32_t code) {
  switch (code) {
    case 27: return key::escape;
    case '\r':
    case '\n': return key::enter;
    case '\b':
    case 127: return key::backspace;
    case '\t': return key::other;  // Tab, bound to nothing: not Ctrl-I
  }
  // Code 19 is 18 past key::ctrl_a, hence key::ctrl_s.
  if (code >= 1 && code <= 26) return static_cast<key>(static_cast<int>(key::ctrl_a) + code - 1);
  // Left over here are 0 and 28 to 31, which type nothing and have no key of their own.
  if (code < 0x20) return key::other;
  return std::nullopt;
}

key function_key(int number) {
  // Without the upper bound, 11 would run on into the next enumerator, key::up.
  if (number < 1 || number > 10) return key::other;
  return static_cast<key>(static_cast<int>(key::f1) + number - 1);
}

}  // namespace paint
