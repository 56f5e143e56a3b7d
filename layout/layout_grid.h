// The in-memory image of a text-mode screen: 25 rows of up to 80 bytes.
//
// layout/ owns how a drawing is read: this grid and which of its cells are
// drawn (the drawn-row rule), the DOS text reader, the loader, and the
// data-field steps (which rows are compared with the screen, isolation,
// finding the fields). It uses nothing else of the project.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

// Each row is stored as up to 80 bytes followed by a zero end mark; a fresh
// grid is all zeros, so every row starts empty. Rows and columns are counted
// from 1 in the accessors, as they are in the generated code.
struct layout_grid {
  char cells[screen_rows][screen_columns + 1] = {};

  // The text of row `row` (1 to 25), up to its first zero byte.
  char* row_text(int row) { return cells[row - 1]; }
  const char* row_text(int row) const { return cells[row - 1]; }

  // The number of bytes in row `row` before its first zero byte.
  int row_length(int row) const;

  // What the generated procedure draws of a row: from its first non-blank
  // byte, at `column`, to the end of the row.
  struct drawn_part {
    int column;             // 0 when the row holds only blanks and is not drawn
    std::string_view text;  // empty then
  };
  drawn_part drawn(int row) const;
};

// Whether a row of a layout file can hold `byte`: in the file a line feed
// ends the line, a tab becomes blanks, a carriage return vanishes and a
// Ctrl-Z ends the text, and in the grid a zero byte ends the row, so these
// five bytes can never be stored in a cell.
bool layout_can_hold(unsigned char byte);
