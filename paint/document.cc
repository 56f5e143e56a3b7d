/*
 * Keeps the screen text and the field marks as two grids which, with the cursor and a revision
 * number, form one state. Each change to the grids after construction runs as a step inside
 * edit(), which saves the state beforehand and pushes it for undo() only if a grid really changed.
 * Typing, deleting, strokes and line erasing may join the step before them, so that one undo takes
 * back a whole run; moving the cursor through move_to() ends such a run. remove_here() and
 * draw_step() save nothing themselves and have to be called from within a step.
 */
#include "paint/document.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "layout/load_layout.h"
#include "paint/cells.h"

namespace paint {

using namespace cells;

// Takes two opposite corners in either order: columns and rows (5, 2) and (3, 7) give first (3, 2)
// and last (5, 7).
rectangle rectangle::spanning(cell_position a, cell_position b) {
  return {{std::min(a.column, b.column), std::min(a.row, b.row)},
          {std::max(a.column, b.column), std::max(a.row, b.row)}};
}

// Copying through store_row() drops trailing blanks and zeroes the rest of each row, which
// same_grid() relies on when it compares raw bytes. Without an entry grid the marks stay empty.
document::document(const layout_grid& screen, const layout_grid* entry) {
  for (int row = 1; row <= screen_rows; ++row) store_row(now_.screen, row, row_string(screen, row));
  if (entry == nullptr) return;
  // The marks are what the generators take for fields: the entry file with
  // what repeats the screen blanked.
  layout_grid marks = *entry;
  isolate_fields(marks, screen);
  for (int row = 1; row <= screen_rows; ++row) store_row(now_.marks, row, row_string(marks, row));
}

// Columns past the row's end mark read as blanks, so callers need not check the length; the row
// itself must be on the screen.
char document::cell(const layout_grid& grid, cell_position at) {
  return at.column <= grid.row_length(at.row) ? grid.row_text(at.row)[at.column - 1] : blank;
}

// Lays the marks over the screen text on rows that are compared with the screen, and over blanks
// on the others. With "Name" on a compared row and marks in columns 6 to 8, the text is widened
// from 4 to 8 cells and the marks then replace only its last three.
layout_grid document::entry() const {
  layout_grid entry;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string text = compared_with_screen(row) ? row_string(now_.screen, row) : std::string();
    std::string marks = row_string(now_.marks, row);
    if (text.size() < marks.size()) text.resize(marks.size(), blank);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (marks[i] != blank) text[i] = marks[i];
    }
    store_row(entry, row, std::move(text));
  }
  return entry;
}

layout_grid document::field_marks() const {
  layout_grid isolated = entry();
  isolate_fields(isolated, now_.screen);
  return isolated;
}

std::vector<data_field> document::fields() const {
  layout_grid isolated = field_marks();
  std::vector<data_field> found;
  data_field_finder finder(isolated);
  for (data_field field; finder.next(field);) found.push_back(field);
  return found;
}

// Positions off the screen are pulled back to its edge, so move() and next_line() can pass one
// without checking. The run ends even when the cursor ends up where it was.
void document::move_to(cell_position at) {
  now_.cursor = {std::clamp(at.column, 1, screen_columns), std::clamp(at.row, 1, screen_rows)};
  finish_step();
}

void document::move(direction way) { move_to(next_to(now_.cursor, way)); }
void document::row_start() { move_to({1, now_.cursor.row}); }
void document::first_row() { move_to({now_.cursor.column, 1}); }
void document::last_row() { move_to({now_.cursor.column, screen_rows}); }
void document::next_line() { move_to({1, now_.cursor.row + 1}); }

void document::row_end() {
  int row = now_.cursor.row;
  // The row's fields are a part of it in either layer, as edits move them
  // with the row.
  move_to({std::max(now_.screen.row_length(row), now_.marks.row_length(row)) + 1, row});
}

// With no growing step left, the next edit gets its own undo entry.
void document::finish_step() {
  growing_.reset();
  row_filled_ = false;
}

// On the screen layer the marks are edited too, so fields keep their place beside the text; on the
// fields layer the screen text stays as it is.
std::vector<layout_grid*> document::edited_layers() {
  if (layer_ == layer::fields) return {&now_.marks};
  return {&now_.screen, &now_.marks};
}

// Runs `change` and records it. A step given `grows` joins the last one if kind, direction and
// style agree and the cursor is still where that one left it; no new undo entry is pushed then, so
// the entry from the start of the run takes all of it back. A change that leaves both grids alike
// adds no entry and keeps the redo list, though a cursor it moved stays moved.
template <typename step>
void document::edit(step change, std::optional<growing_step> grows) {
  state before = now_;
  bool joins = grows && growing_ && growing_->what == grows->what && growing_->way == grows->way &&
               growing_->style == grows->style && growing_->cursor == now_.cursor;
  change();
  if (same_grid(before.screen, now_.screen) && same_grid(before.marks, now_.marks)) {
    // A stroke over a line already there changes nothing, yet goes on.
    if (joins) growing_->cursor = now_.cursor;
    else if (grows) growing_.reset();
    return;
  }
  if (grows) grows->cursor = now_.cursor;
  // Undo brings back the older number with its state, but the counter runs on, so an edit made
  // after an undo does not reuse a number.
  now_.revision = ++last_revision_;
  if (!joins) undo_.push_back(std::move(before));
  redo_.clear();
  growing_ = grows;
  row_filled_ = false;
}

typing document::type(unsigned char byte) {
  if (!layout_can_hold(byte)) return typing::not_storable;
  cell_position at = now_.cursor;
  // The cursor cannot pass column 80, so the flag tells a cursor that has just arrived there from
  // one whose byte is already typed. The first byte at column 80 is stored, the next one refused.
  if (row_filled_ && at.column == screen_columns) return typing::row_full;
  typing result = typing::typed;
  edit([&] {
    if (insert_) {
      int end = shift_end(grid(), at.row, at.column);
      // Every layer is checked for room before one is shifted, so a refusal leaves both unchanged.
      // The byte goes into the current layer and a blank into the other, which keeps their columns
      // aligned.
      std::vector<layout_grid*> layers = edited_layers();
      for (layout_grid* g : layers) {
        if (!room_before(*g, at.row, end)) {
          result = end > screen_columns ? typing::no_room : typing::no_room_inside;
          return;
        }
      }
      for (layout_grid* g : layers)
        insert_at(*g, at.row, at.column, end, g == &grid() ? static_cast<char>(byte) : blank);
    } else if (byte == blank) {
      blank_cell(grid(), at);
    } else {
      set_cell(grid(), at, static_cast<char>(byte));
    }
    now_.cursor.column = std::min(at.column + 1, screen_columns);
  }, growing_step{growing_step::kind::typing});
  // This has to follow edit(), which clears the flag whenever a grid changes.
  if (result != typing::typed) return result;
  // Typing over what is there already changes nothing, yet is typed.
  row_filled_ = at.column == screen_columns;
  return result;
}

// Moves the cursor without ending a run of typing: the growing step is given the new position, so
// the next byte still joins its undo entry.
void document::type_on_at(cell_position at) {
  now_.cursor = {std::clamp(at.column, 1, screen_columns), std::clamp(at.row, 1, screen_rows)};
  row_filled_ = false;
  if (growing_ && growing_->what == growing_step::kind::typing) growing_->cursor = now_.cursor;
}

void document::remove_here() {
  cell_position at = now_.cursor;
  if (!insert_) return blank_cell(grid(), at);
  // In insert mode the rest of the row closes up, up to a line that ends it.
  int end = shift_end(grid(), at.row, at.column);
  for (layout_grid* g : edited_layers()) delete_at(*g, at.row, at.column, end);
}

void document::backspace() {
  if (now_.cursor.column == 1) return;
  edit([&] {
    --now_.cursor.column;
    remove_here();
  }, growing_step{growing_step::kind::removing});
}

void document::delete_here() {
  edit([&] { remove_here(); }, growing_step{growing_step::kind::removing});
}

// Rows are copied from the bottom up, so each is read before it is overwritten; row 25 falls out.
// Both layers shift whichever one is being edited.
void document::insert_row() {
  edit([&] {
    for (layout_grid* g : {&now_.screen, &now_.marks}) {
      for (int row = screen_rows; row > now_.cursor.row; --row)
        store_row(*g, row, row_string(*g, row - 1));
      store_row(*g, now_.cursor.row, {});
    }
  });
}

void document::delete_row() {
  // Here the copying runs downwards for the same reason, and row 25 becomes empty.
  edit([&] {
    for (layout_grid* g : {&now_.screen, &now_.marks}) {
      for (int row = now_.cursor.row; row < screen_rows; ++row)
        store_row(*g, row, row_string(*g, row + 1));
      store_row(*g, screen_rows, {});
    }
  });
}

// Gives both cells an arm towards each other. As add_arm() keeps only arms that a neighbour meets,
// a turn becomes a corner: after a step right and one down, the middle cell keeps its left arm,
// loses the loose right one and gains a down arm.
void document::draw_step(direction way, line_style style) {
  cell_position to = next_to(now_.cursor, way);
  if (!inside(to) || style == line_style::none) return;
  add_arm(grid(), now_.cursor, way, style);
  add_arm(grid(), to, opposite(way), style);
  now_.cursor = to;
}

void document::draw(direction way, line_style style) {
  // At the edge nothing is drawn, and the cursor stays.
  edit([&] { draw_step(way, style); },
       growing_step{growing_step::kind::stroke, way, style});
}

void document::erase_line(direction way) {
  cell_position from = now_.cursor;
  cell_position to = next_to(from, way);
  if (!inside(to)) return;
  edit([&] {
    // Both cells are worked out before either changes, as each one's line
    // ends where the other's arms meet it.
    std::optional<char> left = without_arm(grid(), from, way, true);
    std::optional<char> entered = without_arm(grid(), to, opposite(way), true);
    if (left) set_cell(grid(), from, *left);
    if (entered) set_cell(grid(), to, *entered);
    now_.cursor = to;
  }, growing_step{growing_step::kind::erasing, way});
}

// Walks the cursor clockwise from the top left corner and back to it, which closes the box, then
// restores the cursor. A side takes one step less than its cells, since a step draws in two of
// them. It is all one undo step.
void document::box(rectangle area, line_style style) {
  edit([&] {
    cell_position kept = now_.cursor;
    now_.cursor = area.first;
    const std::pair<direction, int> sides[] = {{direction::right, area.width() - 1},
                                               {direction::down, area.height() - 1},
                                               {direction::left, area.width() - 1},
                                               {direction::up, area.height() - 1}};
    for (auto [way, steps] : sides) {
      for (int i = 0; i < steps; ++i) draw_step(way, style);
    }
    now_.cursor = kept;
  });
}

void document::fill(rectangle area, unsigned char byte) {
  if (!layout_can_hold(byte)) return;
  edit([&] {
    for (int row = area.first.row; row <= area.last.row; ++row) {
      for (int column = area.first.column; column <= area.last.column; ++column) {
        // A blank also takes the arms of neighbouring line pieces that pointed here; other bytes
        // leave the neighbours alone.
        if (byte == blank) blank_cell(grid(), {column, row});
        else set_cell(grid(), {column, row}, static_cast<char>(byte));
      }
    }
  });
}

// Cells are stored row by row, the order in which paste() indexes them. On the fields layer the
// clip's screen part stays empty, which tells paste() to leave the text alone.
clip document::copy(rectangle area) const {
  clip block{area.width(), area.height(), {}, {}};
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column) {
      if (layer_ == layer::screen) block.screen.push_back(cell(now_.screen, {column, row}));
      block.marks.push_back(cell(now_.marks, {column, row}));
    }
  }
  return block;
}

void document::clear(rectangle area) {
  edit([&] {
    for (layout_grid* g : edited_layers()) {
      for (int row = area.first.row; row <= area.last.row; ++row) {
        for (int column = area.first.column; column <= area.last.column; ++column)
          blank_cell(*g, {column, row});
      }
    }
  });
}

clip document::cut(rectangle area) {
  // The copy must come first, as clear() blanks the cells and is the only undo step here.
  clip block = copy(area);
  clear(area);
  return block;
}

void document::paste(const clip& block) {
  edit([&] {
    for (layout_grid* g : edited_layers()) {
      const std::vector<char>& from = g == &now_.screen ? block.screen : block.marks;
      if (from.empty()) continue;  // a clip of marks alone leaves the screen text
      for (int y = 0; y < block.height; ++y) {
        for (int x = 0; x < block.width; ++x) {
          cell_position at{now_.cursor.column + x, now_.cursor.row + y};
          // Cells that would land off the screen are dropped. Blanks in the clip overwrite what is
          // there.
          if (inside(at)) set_cell(*g, at, from[y * block.width + x]);
        }
      }
    }
  });
}

// Swaps whole states, so the cursor and revision go back along with both grids. The run is ended
// first, or the next edit could join a step that is no longer the last.
bool document::undo() {
  finish_step();
  if (undo_.empty()) return false;
  redo_.push_back(std::move(now_));
  now_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool document::redo() {
  finish_step();
  if (redo_.empty()) return false;
  state after = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now_));
  now_ = std::move(after);
  // The cursor stays where the step left it.
  return true;
}

}  // namespace paint
