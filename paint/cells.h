// The steps of the painter's document on one layer's grid: rows as
// strings, cells, the shifts of insert and delete within a row, and the
// joins of line pieces between neighbouring cells.
#pragma once

#include <optional>
#include <string>

#include "layout/layout_grid.h"
#include "paint/document.h"
#include "paint/line_pieces.h"

namespace paint::cells {

inline constexpr char blank = ' ';

// Whether the cell is on the screen.
bool inside(cell_position at);

// The neighbouring cell in direction `way`, which may be off the screen.
cell_position next_to(cell_position at, direction way);

// The row's text up to its end mark.
std::string row_string(const layout_grid& grid, int row);

// Stores `text` as the row, cut to 80 cells and without trailing blanks.
void store_row(layout_grid& grid, int row, std::string text);

void set_cell(layout_grid& grid, cell_position at, char byte);

bool same_grid(const layout_grid& a, const layout_grid& b);

// Adds an arm of `style` towards `way` to the piece in the cell, joined to
// the arms of the neighbours that point back at it.
void add_arm(layout_grid& grid, cell_position at, direction way, line_style style);

// Takes the arm towards `way` off the line piece in the cell, which then
// shows the piece for the arms it keeps, or a blank when it keeps none.
// With `trim_ends` a straight line also drops an arm that meets no piece
// (it only showed where the line ended), so a line's last cell goes blank.
// A cell that shows no arm towards `way` is left as it is.
void remove_arm(layout_grid& grid, cell_position at, direction way, bool trim_ends);
// What remove_arm() would put in the cell; none when it leaves the cell alone.
std::optional<char> without_arm(const layout_grid& grid, cell_position at, direction way,
                                bool trim_ends);

// Sets a blank in the cell; when it held a line piece, the neighbours its
// arms pointed at lose their arm back, so a joined box keeps no tee there.
void blank_cell(layout_grid& grid, cell_position at);

// Where an insert or delete at `column` stops on the row: the column of a
// line piece that ends the row right of `column` (a box's side, which stays
// where it is), or 81, past the screen's edge.
int shift_end(const layout_grid& grid, int row, int column);

// Whether the cell left of `end`, which an insert pushes out, is a blank.
bool room_before(const layout_grid& grid, int row, int end);

// Puts `byte` at `column`, moving the cells up to `end` right by one; the
// one left of `end` falls out.
void insert_at(layout_grid& grid, int row, int column, int end, char byte);

// Takes the cell at `column` out, moving the cells up to `end` left by one
// and a blank in left of `end`.
void delete_at(layout_grid& grid, int row, int column, int end);

}  // namespace paint::cells
