// Where the view puts the screen and the status line on each terminal size,
// and what the status line keeps when it is too short for all it could say.
#include "paint/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/grid_from.h"

namespace {

using namespace paint;
using testing_support::grid_from;

TEST(view_layout, gives_each_terminal_size_its_rows_status_and_frame) {
  struct layout_case {
    int lines, columns;
    int rows_shown, status_row, message_row;
    bool frame_right, frame_bottom;
  };
  const layout_case cases[] = {
      {24, 80, 23, 23, 23, false, false},  // scrolls two rows, status and messages share
      {25, 80, 24, 24, 24, false, false},  // scrolls one row
      {26, 80, 25, 25, 25, false, false},  // every row, status and messages share
      {27, 80, 25, 25, 26, false, false},  // every row, a line each
      {27, 81, 25, 25, 26, true, false},
      {28, 80, 25, 26, 27, false, true},   // a frame under row 25
      {40, 132, 25, 26, 27, true, true},
  };
  for (const layout_case& c : cases) {
    view_layout got = layout_for(c.lines, c.columns);
    SCOPED_TRACE(std::to_string(c.columns) + " by " + std::to_string(c.lines));
    EXPECT_EQ(got.rows_shown, c.rows_shown);
    EXPECT_EQ(got.status_row, c.status_row);
    EXPECT_EQ(got.message_row, c.message_row);
    EXPECT_EQ(got.frame_right, c.frame_right);
    EXPECT_EQ(got.frame_bottom, c.frame_bottom);
  }
}

TEST(status_line, reads_out_the_field_under_the_cursor_and_drops_the_least_first) {
  layout_grid screen = grid_from("  Name:\r\n");
  layout_grid entry = grid_from("  Name: __________\r\n");
  document doc(screen, &entry);
  status state;
  state.name = "customer";
  state.findings = 1;
  state.encoding = "CP437";
  view_layout all = layout_for(27, 80);
  EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
            "(1,1)   screen  overwrite  saved     1 finding  CP437  customer");
  // On the field, from its first cell to its last, in either layer.
  for (int column : {9, 18}) {
    doc.move_to({column, 1});
    EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
              "(" + std::to_string(column) + ",1)" + std::string(column < 10 ? 3 : 2, ' ') +
                  "screen  overwrite  saved     field at (9,1), 10 wide  1 finding  CP437");
  }
  doc.set_layer(layer::fields);
  EXPECT_NE(status_line(doc, false, state, all, 1, "").find("  field at (9,1), 10 wide"),
            std::string::npos);
  doc.move_to({19, 1});
  EXPECT_EQ(status_line(doc, false, state, all, 1, "").find("field at"), std::string::npos);
  // Scrolled and sharing its row with the hint: the rows shown always, then
  // the hint, the name and the form go first, as they must.
  view_layout small = layout_for(24, 80);
  EXPECT_EQ(status_line(doc, false, state, small, 3, "F1 keys"),
            "(19,1)  rows 3-25  fields  overwrite  saved     1 finding  CP437  customer");
  state.name = "a_much_longer_name";
  EXPECT_EQ(status_line(doc, true, state, small, 3, "F1 keys"),
            "(19,1)  rows 3-25  fields  overwrite  saved     1 finding  marking  CP437");
  doc.move_to({12, 1});
  state.drawing = line_style::double_line;
  EXPECT_EQ(status_line(doc, true, state, small, 3, "F1 keys"),
            "(12,1)  rows 3-25  fields  field at (9,1), 10 wide  double lines  marking");
}

}  // namespace
