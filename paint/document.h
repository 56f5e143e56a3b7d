// The painter's document: the screen grid and the field marks, the cursor,
// the editing and drawing steps, and the undo history. It knows nothing of
// the terminal; a view draws it and a key table drives it.
//
// paint/ owns the painter: this document, the steps it takes on one
// layer's cells (cells.h), the line pieces, the key table
// (keys.h: every key of every mode, and the texts made from it) and the
// ncursesw view (view.h), the only code of the folder that knows a
// terminal. The document uses layout/ and charset/; the folder never uses
// the system layer or the commands.
#pragma once

#include <optional>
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

// A block of cells taken out of the document, blanks included: the marks,
// and the screen text under them when it was taken in the screen layer.
struct clip {
  int width = 0;
  int height = 0;
  std::vector<char> screen;  // row by row; empty when taken in the fields layer
  std::vector<char> marks;   // row by row
};

// What became of a typed character.
enum class typing : unsigned char {
  typed,          // it stands in the cursor's cell
  not_storable,   // a byte that a layout file cannot hold
  row_full,       // typed at column 80 again: the row has no cell left for it
  no_room,        // insert would push a character off column 80
  no_room_inside, // insert would push a character into the line piece ending the row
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
  // entry() as the generators take it for fields: what repeats the screen
  // blanked.
  layout_grid field_marks() const;
  // The data fields that the generators will list for entry().
  std::vector<data_field> fields() const;

  // The byte shown in a cell of a layer: a blank past the end of its row.
  static char cell(const layout_grid& grid, cell_position at);

  cell_position cursor() const { return now_.cursor; }
  layer current_layer() const { return layer_; }
  bool insert_mode() const { return insert_; }
  void set_layer(layer which) {
    layer_ = which;
    finish_step();
  }
  void toggle_insert() {
    insert_ = !insert_;
    finish_step();
  }

  // Moving; none of these changes a grid.
  void move_to(cell_position at);  // clamped to the screen
  void move(direction way);        // one cell, stopping at the edge
  void row_start();
  void row_end();  // after the last character or mark of the row, in either layer
  void first_row();
  void last_row();
  void next_line();  // the next row's column 1

  // Editing. In the screen layer, insert and delete within a row and copy,
  // cut, clear and paste of a rectangle act on both layers, so the marks
  // stay on their labels; in the fields layer they act on the marks alone.
  // Typing over a cell, blanking it, box and fill set the current layer's
  // cells only.
  //
  // Insert and delete within a row leave a line piece that ends the row (a
  // box's side) where it is, and an insert that would push a character off
  // column 80, or into that piece, is refused. Blanking a line piece takes
  // its arm off the neighbours it joined.
  typing type(unsigned char byte);
  // Takes the cursor to `at` within a run of typing, so that what is typed
  // there joins the run's undo step: the next row of a pasted text.
  void type_on_at(cell_position at);
  void backspace();
  void delete_here();
  // Rows move in both layers together, whichever layer is shown.
  void insert_row();
  void delete_row();

  // Draws from the cursor's cell into the next one and moves there.
  void draw(direction way, line_style style);
  // Takes the line between the cursor's cell and the next one away, and
  // moves there: both cells show the piece for the arms they keep.
  void erase_line(direction way);
  void box(rectangle area, line_style style);
  void fill(rectangle area, unsigned char byte);
  clip copy(rectangle area) const;
  // Blanks the rectangle, as cut() does, keeping nothing.
  void clear(rectangle area);
  clip cut(rectangle area);
  // Sets the clip's cells with their top left at the cursor, blanks and
  // all, so the marks it holds replace those there; cells that fall past
  // the edge of the screen are dropped.
  void paste(const clip& block);

  // One step of the undo history is a run of typed characters, a run of
  // Backspace or Delete, one line stroke (draws or erases in one direction
  // and style), or any other change. A move, a change of layer or mode, or
  // this call ends the run.
  void finish_step();

  // Undo and redo without limit; false when there is nothing to undo or
  // redo. The cursor goes back to where the step was made.
  bool undo();
  bool redo();

  // Whether the grids differ from what was opened or last saved.
  bool modified() const { return now_.revision != saved_revision_; }
  void mark_saved() {
    saved_revision_ = now_.revision;
    finish_step();
  }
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

  // A step that later ones of the same kind join.
  struct growing_step {
    enum class kind : unsigned char { typing, removing, stroke, erasing };
    growing_step(kind grown, direction stroke_way = direction::up,
                 line_style stroke_style = line_style::none)
        : what(grown), way(stroke_way), style(stroke_style) {}
    kind what;
    direction way;         // a stroke's
    line_style style;      // a stroke's
    cell_position cursor;  // where the step left the cursor
    bool operator==(const growing_step&) const = default;
  };

  layout_grid& grid() { return layer_ == layer::screen ? now_.screen : now_.marks; }
  // The grids that a change within a row or a rectangle acts on.
  std::vector<layout_grid*> edited_layers();
  // Runs one editing step, recording it when it changed a grid; a step
  // that `grows` joins the last one when that one grew the same way.
  template <typename step>
  void edit(step change, std::optional<growing_step> grows = std::nullopt);
  void draw_step(direction way, line_style style);
  // Blanks the cell at the cursor, or in insert mode takes it out of the row.
  void remove_here();

  state now_;
  std::vector<state> undo_;
  std::vector<state> redo_;
  long last_revision_ = 0;
  long saved_revision_ = 0;
  std::optional<growing_step> growing_;
  // The last step typed into column 80, so the next one there is refused.
  bool row_filled_ = false;
  layer layer_ = layer::screen;
  bool insert_ = false;
};

}  // namespace paint
