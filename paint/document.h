// The painter's document: the screen grid and the field marks, the cursor,
// the editing and drawing steps, and the undo history. It knows nothing of
// the terminal; a view draws it and a key table drives it.
//
// paint/ owns the painter: this document, the line pieces, the key table
// (keys.h: every key of every mode, and the texts made from it) and the
// ncursesw view (view.h), the only code of the folder that knows a
// terminal. The document uses layout/ and charset/; the folder never uses
// the system layer or the commands.
#pragma once

#include <vector>

#include "layout/data_fields.h"
#include "layout/layout_grid.h"
#include "paint/line_pieces.h"

namespace paint {

// The screen layer is what the procedure paints; the fields layer holds the
// marks that the entry file sets on top of the screen.
enum class layer : unsigned char { screen, fields };

// A cell, counted from 1 as in the generated code.
struct cell_position {
  int column = 1;
  int row = 1;
  bool operator==(const cell_position&) const = default;
};

// The cells from one corner to the other, both included.
struct rectangle {
  cell_position first;
  cell_position last;

  static rectangle spanning(cell_position a, cell_position b);
  int width() const { return last.column - first.column + 1; }
  int height() const { return last.row - first.row + 1; }
};

// A block of cells taken out of a layer, blanks included.
struct clip {
  int width = 0;
  int height = 0;
  std::vector<char> cells;  // row by row
};

class document {
 public:
  // Opens `screen` and, when the entry file was loaded, `entry` (both as
  // load_layout left them). Rows keep their text up to the end mark, less
  // trailing blanks; the marks are the entry cells that differ from the
  // screen on rows 1 to 24, and every non-blank entry cell of row 25.
  document(const layout_grid& screen, const layout_grid* entry);

  const layout_grid& screen() const { return now_.screen; }
  const layout_grid& marks() const { return now_.marks; }
  // The entry file's grid: on rows 1 to 24 the screen with the marks on
  // top, on row 25 (never compared with the screen) the marks alone.
  layout_grid entry() const;
  // The data fields that the generators will list for entry().
  std::vector<data_field> fields() const;

  // The byte shown in a cell of a layer: a blank past the end of its row.
  static char cell(const layout_grid& grid, cell_position at);

  cell_position cursor() const { return now_.cursor; }
  layer current_layer() const { return layer_; }
  bool insert_mode() const { return insert_; }
  void set_layer(layer which) { layer_ = which; }
  void toggle_insert() { insert_ = !insert_; }

  // Moving; none of these changes a grid.
  void move_to(cell_position at);  // clamped to the screen
  void move(direction way);        // one cell, stopping at the edge
  void row_start();
  void row_end();  // after the last character of the row
  void first_row();
  void last_row();
  void next_line();  // the next row's column 1

  // Editing the current layer. Each call is one step of the undo history;
  // type() refuses (and returns false for) a byte a layout file cannot hold.
  bool type(unsigned char byte);
  void backspace();
  void delete_here();
  // Rows move in both layers together, so the marks stay on their labels.
  void insert_row();
  void delete_row();

  // Draws from the cursor's cell into the next one and moves there.
  void draw(direction way, line_style style);
  void box(rectangle area, line_style style);
  void fill(rectangle area, unsigned char byte);
  clip copy(rectangle area) const;
  clip cut(rectangle area);
  // Sets the clip's cells with their top left at the cursor; cells that
  // fall past the edge of the screen are dropped.
  void paste(const clip& block);

  // Undo and redo without limit; false when there is nothing to undo or
  // redo. The cursor goes back to where the step was made.
  bool undo();
  bool redo();

  // Whether the grids differ from what was opened or last saved.
  bool modified() const { return now_.revision != saved_revision_; }
  void mark_saved() { saved_revision_ = now_.revision; }
  // The grids differ from the files whatever the history says: they were
  // recovered from elsewhere.
  void mark_unsaved() { saved_revision_ = -1; }
  // Changes with every change of the grids, undo and redo included, so a
  // view can tell when what it worked out from them is stale.
  long revision() const { return now_.revision; }

 private:
  struct state {
    layout_grid screen;
    layout_grid marks;
    cell_position cursor;
    long revision = 0;
  };

  layout_grid& grid() { return layer_ == layer::screen ? now_.screen : now_.marks; }
  // Runs one editing step, recording it when it changed a grid.
  template <typename step>
  void edit(step change);
  void draw_step(direction way, line_style style);
  // Blanks the cell at the cursor, or in insert mode takes it out of the row.
  void remove_here();

  state now_;
  std::vector<state> undo_;
  std::vector<state> redo_;
  long last_revision_ = 0;
  long saved_revision_ = 0;
  layer layer_ = layer::screen;
  bool insert_ = false;
};

}  // namespace paint
