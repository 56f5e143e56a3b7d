#include "paint/document.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "layout/load_layout.h"

namespace paint {

namespace {

constexpr char blank = ' ';

bool inside(cell_position at) {
  return at.column >= 1 && at.column <= screen_columns && at.row >= 1 && at.row <= screen_rows;
}

cell_position next_to(cell_position at, direction way) {
  switch (way) {
    case direction::up: return {at.column, at.row - 1};
    case direction::right: return {at.column + 1, at.row};
    case direction::down: return {at.column, at.row + 1};
    case direction::left: return {at.column - 1, at.row};
  }
  return at;
}

std::string row_string(const layout_grid& grid, int row) {
  return std::string(grid.row_text(row), grid.row_length(row));
}

// Stores `text` as the row, cut to 80 cells and without trailing blanks;
// every cell after the end mark is zero, so rows compare as whole arrays.
void store_row(layout_grid& grid, int row, std::string text) {
  if (text.size() > screen_columns) text.resize(screen_columns);
  std::size_t last = text.find_last_not_of(blank);
  text.resize(last == std::string::npos ? 0 : last + 1);
  char* cells = grid.row_text(row);
  std::memset(cells, 0, screen_columns + 1);
  std::memcpy(cells, text.data(), text.size());
}

void set_cell(layout_grid& grid, cell_position at, char byte) {
  std::string text = row_string(grid, at.row);
  if (static_cast<int>(text.size()) < at.column) text.resize(at.column, blank);
  text[at.column - 1] = byte;
  store_row(grid, at.row, std::move(text));
}

bool same_grid(const layout_grid& a, const layout_grid& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// The arms of the piece in a cell that meet an arm pointing back from the
// neighbouring cell; none when the cell holds anything but a line piece.
arms meeting_arms(const layout_grid& grid, cell_position at) {
  std::optional<arms> shown = arms_of(static_cast<unsigned char>(document::cell(grid, at)));
  arms kept;
  if (!shown) return kept;
  for (direction way : directions) {
    cell_position neighbour = next_to(at, way);
    if ((*shown)[way] == line_style::none || !inside(neighbour)) continue;
    std::optional<arms> back = arms_of(static_cast<unsigned char>(document::cell(grid, neighbour)));
    if (back && (*back)[opposite(way)] != line_style::none) kept[way] = (*shown)[way];
  }
  return kept;
}

void add_arm(layout_grid& grid, cell_position at, direction way, line_style style) {
  arms wanted = meeting_arms(grid, at);
  wanted[way] = style;
  if (std::optional<unsigned char> piece = piece_for(wanted, style))
    set_cell(grid, at, static_cast<char>(*piece));
}

}  // namespace

rectangle rectangle::spanning(cell_position a, cell_position b) {
  return {{std::min(a.column, b.column), std::min(a.row, b.row)},
          {std::max(a.column, b.column), std::max(a.row, b.row)}};
}

document::document(const layout_grid& screen, const layout_grid* entry) {
  for (int row = 1; row <= screen_rows; ++row) store_row(now_.screen, row, row_string(screen, row));
  if (entry == nullptr) return;
  // The marks are what the generators take for fields: the entry file with
  // what repeats the screen blanked.
  layout_grid marks = *entry;
  isolate_fields(marks, screen);
  for (int row = 1; row <= screen_rows; ++row) store_row(now_.marks, row, row_string(marks, row));
}

char document::cell(const layout_grid& grid, cell_position at) {
  return at.column <= grid.row_length(at.row) ? grid.row_text(at.row)[at.column - 1] : blank;
}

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

std::vector<data_field> document::fields() const {
  layout_grid isolated = entry();
  isolate_fields(isolated, now_.screen);
  std::vector<data_field> found;
  data_field_finder finder(isolated);
  for (data_field field; finder.next(field);) found.push_back(field);
  return found;
}

void document::move_to(cell_position at) {
  now_.cursor = {std::clamp(at.column, 1, screen_columns), std::clamp(at.row, 1, screen_rows)};
}

void document::move(direction way) { move_to(next_to(now_.cursor, way)); }
void document::row_start() { now_.cursor.column = 1; }
void document::first_row() { now_.cursor.row = 1; }
void document::last_row() { now_.cursor.row = screen_rows; }
void document::next_line() { move_to({1, now_.cursor.row + 1}); }

void document::row_end() {
  int row = now_.cursor.row;
  int length = now_.screen.row_length(row);
  if (layer_ == layer::fields) length = std::max(length, now_.marks.row_length(row));
  move_to({length + 1, row});
}

template <typename step>
void document::edit(step change) {
  state before = now_;
  change();
  if (same_grid(before.screen, now_.screen) && same_grid(before.marks, now_.marks)) return;
  now_.revision = ++last_revision_;
  undo_.push_back(std::move(before));
  redo_.clear();
}

bool document::type(unsigned char byte) {
  if (!layout_can_hold(byte)) return false;
  edit([&] {
    cell_position at = now_.cursor;
    std::string text = row_string(grid(), at.row);
    if (static_cast<int>(text.size()) < at.column - 1) text.resize(at.column - 1, blank);
    if (insert_) {
      text.insert(text.begin() + (at.column - 1), static_cast<char>(byte));
    } else if (static_cast<int>(text.size()) < at.column) {
      text.push_back(static_cast<char>(byte));
    } else {
      text[at.column - 1] = static_cast<char>(byte);
    }
    store_row(grid(), at.row, std::move(text));
    move(direction::right);
  });
  return true;
}

void document::remove_here() {
  cell_position at = now_.cursor;
  if (!insert_) return set_cell(grid(), at, blank);
  // In insert mode the rest of the row closes up.
  std::string text = row_string(grid(), at.row);
  if (static_cast<int>(text.size()) >= at.column) text.erase(at.column - 1, 1);
  store_row(grid(), at.row, std::move(text));
}

void document::backspace() {
  if (now_.cursor.column == 1) return;
  edit([&] {
    move(direction::left);
    remove_here();
  });
}

void document::delete_here() {
  edit([&] { remove_here(); });
}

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
  edit([&] {
    for (layout_grid* g : {&now_.screen, &now_.marks}) {
      for (int row = now_.cursor.row; row < screen_rows; ++row)
        store_row(*g, row, row_string(*g, row + 1));
      store_row(*g, screen_rows, {});
    }
  });
}

void document::draw_step(direction way, line_style style) {
  cell_position to = next_to(now_.cursor, way);
  if (!inside(to) || style == line_style::none) return;
  add_arm(grid(), now_.cursor, way, style);
  add_arm(grid(), to, opposite(way), style);
  now_.cursor = to;
}

void document::draw(direction way, line_style style) {
  edit([&] { draw_step(way, style); });
  // At the edge nothing is drawn, and the cursor stays.
}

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
      for (int column = area.first.column; column <= area.last.column; ++column)
        set_cell(grid(), {column, row}, static_cast<char>(byte));
    }
  });
}

clip document::copy(rectangle area) const {
  const layout_grid& from = layer_ == layer::screen ? now_.screen : now_.marks;
  clip block{area.width(), area.height(), {}};
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column)
      block.cells.push_back(cell(from, {column, row}));
  }
  return block;
}

clip document::cut(rectangle area) {
  clip block = copy(area);
  fill(area, blank);
  return block;
}

void document::paste(const clip& block) {
  edit([&] {
    for (int y = 0; y < block.height; ++y) {
      for (int x = 0; x < block.width; ++x) {
        cell_position at{now_.cursor.column + x, now_.cursor.row + y};
        if (inside(at)) set_cell(grid(), at, block.cells[y * block.width + x]);
      }
    }
  });
}

bool document::undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(now_));
  now_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool document::redo() {
  if (redo_.empty()) return false;
  state after = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now_));
  now_ = std::move(after);
  // The cursor stays where the step left it.
  return true;
}

}  // namespace paint
