// The painter's status line, and where the view puts it and the screen on
// a terminal of a given size: what the view draws, worked out apart from
// the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/form_fields.h"
#include "paint/document.h"

namespace paint {

// What the status lines tell besides the document itself.
struct status {
  std::string name;  // NAME, as the files are named
  line_style drawing = line_style::none;
  bool erasing = false;         // the arrows take lines away
  std::optional<int> findings;  // none until counted
  std::string encoding;         // how the files are saved: "UTF-8", "CP437"
  std::vector<given_field_name> field_names;  // the project's names for fields
  bool new_file = false;        // the screen file is not there yet: "new file", not "saved"
  std::string message;          // the last result, or a question
  // The status line was asked for: where it has no row of its own, it
  // shows until the next key.
  bool asked = false;
  // The cells that panel check findings are about, marked on the grid;
  // empty while the marks are off.
  std::vector<cell_position> finding_cells;
};

// Where the view puts the screen and the status on a terminal of a size.
struct view_layout {
  int rows_shown = screen_rows;  // rows of the screen shown; fewer scroll
  int status_row = screen_rows;  // the terminal row (from 0) of the status line
  // The terminal row of the message and hint line; the status row itself
  // when the two share it (a message then stands in for the status).
  int message_row = screen_rows + 1;
  // No row is left for the status line: it shows over the grid's last row,
  // at the start, when asked for and with each message, until the next key.
  bool on_demand = false;
  bool frame_right = false;   // a line right of column 80
  bool frame_bottom = false;  // a line under row 25

  bool shared() const { return message_row == status_row; }
  // The terminal row the status line goes on with the cursor on terminal
  // row `cursor_row`: over the first row when on demand and the cursor is
  // on the last, so the cursor's cell is never covered.
  int status_row_for(int cursor_row) const {
    return on_demand && cursor_row == status_row ? 0 : status_row;
  }
};

// The layout for a terminal of `lines` by `columns`, at least the smallest.
view_layout layout_for(int lines, int columns);

// The status line for `doc` shown with `layout` from row `top` on, ending
// with `hint` when it is not empty. On a field it names the field as the
// form's code does, its mask (the start of a long one), first cell and
// width: "field name, mask 999999, at (21,4), 6 wide". What does not fit 80
// columns is left out: the hint first; then the name, the form and the
// width a whole mask shows; the findings, a new file and the field's place;
// saved or modified and insert or overwrite; and then the field's mask.
std::string status_line(const document& doc, bool marking, const status& state,
                        const view_layout& layout, int top, const std::string& hint);

}  // namespace paint
