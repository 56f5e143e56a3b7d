#include "paint/keys.h"

namespace paint {

namespace {

const key_binding bindings[] = {
    {"F1", action::help, "show every key"},
    {"Ctrl-S", action::save, "save NAME.scr, and NAME.ent when it has fields or existed before"},
    {"F2", action::save, "save, as Ctrl-S"},
    {"F3", action::palette, "place any code page 437 character, chosen from all the glyphs"},
    {"F4", action::switch_layer, "switch between the screen layer and the fields layer"},
    {"F5", action::draw_single, "single-line drawing on or off: the arrow keys draw lines"},
    {"F6", action::draw_double, "double-line drawing on or off"},
    {"F7", action::mark, "start marking a rectangle at the cursor, or stop marking"},
    {"F8", action::check, "list the panel check findings; Enter puts the cursor on one"},
    {"F9", action::generate, "save, then write NAME.inc and NAME.h as panelpas and panelc do"},
    {"Ctrl-Q", action::quit, "quit; asks first when there are unsaved changes"},
    {"F10", action::quit, "quit, as Ctrl-Q"},
    {"Ctrl-Z", action::undo, "undo the last change, as far back as the opened files"},
    {"Ctrl-Y", action::redo, "redo what was undone"},
    {"Insert", action::toggle_insert, "insert or overwrite: insert moves the rest of the row right"},
    {"Up", action::up, "move up (drawing: draw a line up)"},
    {"Down", action::down, "move down (drawing: draw a line down)"},
    {"Left", action::left, "move left (drawing: draw a line left)"},
    {"Right", action::right, "move right (drawing: draw a line right)"},
    {"Home", action::row_start, "go to column 1"},
    {"End", action::row_end, "go past the last character of the row"},
    {"PageUp", action::first_row, "go to row 1"},
    {"PageDown", action::last_row, "go to row 25"},
    {"Enter", action::next_line, "go to column 1 of the next row"},
    {"Backspace", action::backspace, "blank the cell left of the cursor and move there (insert: delete it)"},
    {"Delete", action::delete_here, "blank the cell at the cursor (insert: delete it), or the rectangle"},
    {"Ctrl-N", action::insert_row, "insert an empty row at the cursor in both layers; row 25 drops off"},
    {"Ctrl-K", action::delete_row, "delete the cursor's row in both layers"},
    {"Ctrl-B", action::box_single, "box the marked rectangle with a single line"},
    {"Ctrl-D", action::box_double, "box the marked rectangle with a double line"},
    {"Ctrl-F", action::fill, "fill the marked rectangle with the next character typed"},
    {"Ctrl-C", action::copy, "copy the marked rectangle"},
    {"Ctrl-X", action::cut, "cut the marked rectangle: copy it, then blank it"},
    {"Ctrl-V", action::paste, "paste what was copied or cut, its top left corner at the cursor"},
    {"Esc", action::cancel, "stop marking or drawing; close a list"},
};

}  // namespace

std::span<const key_binding> key_bindings() { return bindings; }

std::optional<action> action_for(std::string_view key) {
  for (const key_binding& binding : bindings) {
    if (key == binding.key) return binding.what;
  }
  return std::nullopt;
}

}  // namespace paint
