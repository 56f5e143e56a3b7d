// The painter's status line, and where the view puts it and the screen on
// a terminal of a given size: what the view draws, worked out apart from
// the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/data_fields.h"
#include "paint/document.h"

namespace paint {

// What the status lines tell besides the document itself.
struct status {
  std::string name;  // NAME, as the files are named
  line_style drawing = line_style::none;
  bool erasing = false;         // the arrows take lines away
  std::optional<int> findings;  // none until counted
  std::string encoding;         // how the files are saved: "UTF-8", "CP437"
  bool new_file = false;        // the screen file is not there yet: "new file", not "saved"
  std::string message;          // the last result, or a question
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
  bool frame_right = false;   // a line right of column 80
  bool frame_bottom = false;  // a line under row 25

  bool shared() const { return message_row == status_row; }
};

// The layout for a terminal of `lines` by `columns`, at least the smallest.
view_layout layout_for(int lines, int columns);

// What the status line says of a data field, as "field at (9,2), 10 wide".
std::string field_readout(const data_field& field);

// The status line for `doc` shown with `layout` from row `top` on, ending
// with `hint` when it is not empty; what does not fit 80 columns is left
// out, the hint first, then the name and the form, the findings and a new
// file, and then insert or overwrite and saved or modified.
std::string status_line(const document& doc, bool marking, const status& state,
                        const view_layout& layout, int top, const std::string& hint);

}  // namespace paint
