// Data fields: the places an entry file marks where the screen shows nothing.
#pragma once

#include "layout/layout_grid.h"

// One field as the generated comment reports it; all counted from 1.
struct data_field {
  int width;
  int column;
  int row;

  bool operator==(const data_field&) const = default;
};

// Whether row `row` of an entry grid is compared with the screen: rows 1 to
// 24 are; row 25 never is, so whatever the entry file holds there counts as
// marks, even where it repeats the screen.
constexpr bool compared_with_screen(int row) { return row < screen_rows; }

// Blanks every cell of the compared rows of `entry` that repeats `screen` at
// the same place, then drops the trailing blanks of those rows. Cells of an
// entry row beyond the end of the screen row are kept. Row 25 is left as
// loaded.
void isolate_fields(layout_grid& entry, const layout_grid& screen);

// Walks the runs of non-blank bytes of a grid in reading order, one at a
// time, so that no list of fields is ever held.
class data_field_finder {
 public:
  explicit data_field_finder(const layout_grid& grid) : grid_(grid) {}

  // Stores the next field in `field` and returns true, or returns false when
  // the grid holds no further field.
  bool next(data_field& field);

 private:
  const layout_grid& grid_;
  int row_ = 1;
  int column_ = 1;
};
