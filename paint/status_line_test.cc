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
    bool on_demand, frame_right, frame_bottom;
  };
  const layout_case cases[] = {
      {24, 80, 24, 23, 23, true, false, false},   // scrolls one row, the status over it
      {25, 80, 25, 24, 24, true, false, false},   // every row, the status over the last
      {24, 90, 24, 23, 23, true, true, false},
      {26, 80, 25, 25, 25, false, false, false},  // every row, status and messages share
      {27, 80, 25, 25, 26, false, false, false},  // every row, a line each
      {27, 81, 25, 25, 26, false, true, false},
      {28, 80, 25, 26, 27, false, false, true},   // a frame under row 25
      {40, 132, 25, 26, 27, false, true, true},
  };
  for (const layout_case& c : cases) {
    view_layout got = layout_for(c.lines, c.columns);
    SCOPED_TRACE(std::to_string(c.columns) + " by " + std::to_string(c.lines));
    EXPECT_EQ(got.rows_shown, c.rows_shown);
    EXPECT_EQ(got.status_row, c.status_row);
    EXPECT_EQ(got.message_row, c.message_row);
    EXPECT_EQ(got.on_demand, c.on_demand);
    EXPECT_EQ(got.frame_right, c.frame_right);
    EXPECT_EQ(got.frame_bottom, c.frame_bottom);
    // The status line never covers the cursor: on demand, it moves to the
    // top row when the cursor is on the bottom one.
    int last = c.rows_shown - 1;
    EXPECT_EQ(got.status_row_for(0), c.status_row);
    EXPECT_EQ(got.status_row_for(last), c.on_demand ? 0 : c.status_row);
  }
}

TEST(status_line, reads_out_the_field_under_the_cursor_and_drops_the_least_first) {
  layout_grid screen = grid_from("  Name:\r\n  Zip:\r\n  Notes:\r\n");
  layout_grid entry = grid_from("  Name: __________\r\n  Zip: 99999\r\n  Notes: " +
                                std::string(30, '_') + "\r\n");
  document doc(screen, &entry);
  status state;
  state.name = "customer";
  state.findings = 1;
  state.encoding = "CP437";
  view_layout all = layout_for(27, 80);
  EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
            "(1,1)   screen  overwrite  saved     1 finding  CP437  customer");
  // On the field, from its first cell to its last, in either layer: its
  // name as the form's code has it, then its mask and its place; the width
  // that the mask shows goes first, with the form's name.
  for (int column : {9, 18}) {
    doc.move_to({column, 1});
    EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
              "(" + std::to_string(column) + ",1)" + std::string(column < 10 ? 3 : 2, ' ') +
                  "screen  overwrite  saved     field name, mask __________, at (9,1)");
  }
  doc.set_layer(layer::fields);
  EXPECT_NE(status_line(doc, false, state, all, 1, "").find("  field name, mask __________"),
            std::string::npos);
  doc.move_to({19, 1});
  EXPECT_EQ(status_line(doc, false, state, all, 1, "").find("  field "), std::string::npos);
  // A name the project gives the field stands for the label's.
  doc.move_to({8, 2});
  state.field_names = {{8, 2, "postcode"}};
  state.findings.reset();
  EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
            "(8,2)   fields  overwrite  saved     field postcode, mask 99999, at (8,2)");
  // A long mask shows its start, and the width the rest.
  doc.move_to({20, 3});
  EXPECT_EQ(status_line(doc, false, state, all, 1, ""),
            "(20,3)  fields  overwrite  saved     field notes, mask ________..., 30 wide");
  state.findings = 1;
  // Scrolled and sharing its row with the hint: the rows shown always, then
  // the hint, the name and the form go first, as they must.
  doc.move_to({19, 1});
  view_layout small = layout_for(24, 80);
  EXPECT_EQ(status_line(doc, false, state, small, 2, "F1 keys"),
            "(19,1)  rows 2-25  fields  overwrite  saved     1 finding  CP437  customer");
  state.name = "a_much_longer_name";
  EXPECT_EQ(status_line(doc, true, state, small, 2, "F1 keys"),
            "(19,1)  rows 2-25  fields  overwrite  saved     1 finding  marking  CP437");
  doc.move_to({12, 1});
  state.drawing = line_style::double_line;
  EXPECT_EQ(status_line(doc, true, state, small, 2, "F1 keys"),
            "(12,1)  rows 2-25  fields  field name, mask __________  double lines  marking");
}

}  // namespace
