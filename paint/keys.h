// The painter's keys: one table that maps each key to a named action, from
// which the F1 screen and the manual page both list them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace paint {

enum class action : unsigned char {
  help, save, palette, switch_layer, draw_single, draw_double, mark, check, generate, quit,
  undo, redo, toggle_insert, up, down, left, right, row_start, row_end, first_row, last_row,
  next_line, backspace, delete_here, insert_row, delete_row, box_single, box_double, fill,
  copy, cut, paste, cancel,
};

struct key_binding {
  const char* key;  // as the view names it and the manual shows it: "F4", "Ctrl-S"
  action what;
  const char* description;  // one line
};

// Every binding, in the order the help lists them.
std::span<const key_binding> key_bindings();

// The action bound to the key named `key`, if any.
std::optional<action> action_for(std::string_view key);

}  // namespace paint
