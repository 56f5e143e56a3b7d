/*
 * Draws grids as pictures and checks the text that comes out. The round trip splits an uncoloured
 * picture into lines, decodes each row line from UTF-8 to code page 437 bytes and compares them
 * with the grid's own row text padded with blanks. The other tests pin the ruler, the escape codes
 * around fields and control bytes, and the wording of the field list.
 */
#include "test_paths.h"
#include "inspect/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/cp437.h"
#include "layout/data_fields.h"
#include "testing/files.h"
#include "testing/grid_from.h"

namespace {

using testing_support::grid_from;

// Counts on a line feed ending the last line too: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Reads a row line of the picture back into code page 437 bytes: the row
// number, the frame and exactly 80 cells.
std::string read_back(const std::string& line, int row) {
  char number[3];
  // Rows 1 to 9 are padded with a blank, so the number takes two characters and the cells start at
  // the same place.
  std::snprintf(number, sizeof number, "%2d", row);
  EXPECT_EQ(line.substr(0, 2), number);
  std::string_view rest = std::string_view(line).substr(2);
  std::string bytes;
  while (!rest.empty()) {
    cp437::utf8_char c = cp437::decode_utf8(rest);
    EXPECT_NE(c.length, 0u) << "row " << row;
    // EXPECT_NE lets the test go on, and a length of 0 would never shorten `rest`, so the loop has
    // to be left here.
    if (c.length == 0) break;
    int byte = cp437::byte_for(c.code_point);
    EXPECT_GE(byte, 0) << "row " << row;
    bytes += static_cast<char>(byte);
    rest.remove_prefix(c.length);
  }
  EXPECT_EQ(bytes.size(), 82u) << "row " << row;
  EXPECT_EQ(bytes.front(), '\xB3');  // the frame, code page 437's vertical line
  EXPECT_EQ(bytes.back(), '\xB3');
  return bytes.substr(1, 80);
}

// The 25 row lines give the grid back: each row's text, then blanks.
void expect_picture_of(const layout_grid& grid) {
  std::vector<std::string> lines = lines_of(inspect::draw_picture(grid, nullptr, false));
  // A ruler, 25 rows and a ruler again. ASSERT stops here on a wrong count, since the indexing
  // below would run past the end.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[0], inspect::picture_ruler().substr(0, 83));
  EXPECT_EQ(lines[26], lines[0]);
  for (int row = 1; row <= screen_rows; ++row) {
    std::string expected(grid.row_text(row), grid.row_length(row));
    expected.resize(screen_columns, ' ');
    EXPECT_EQ(read_back(lines[row], row), expected) << "row " << row;
  }
}

TEST(picture, gives_back_the_shipped_example) {
  expect_picture_of(
      grid_from(testing_support::read_file(std::string(PANEL_EXAMPLES_DIR) + "/form.scr")));
}

TEST(picture, gives_back_every_byte_value) {
  layout_grid grid;
  // Bytes 1 to 255 fill rows 1 to 4; row 5 holds a zero byte, which ends
  // its text, so the cells after it show as blanks.
  for (int byte = 1; byte < 256; ++byte) grid.cells[(byte - 1) / 80][(byte - 1) % 80] = static_cast<char>(byte);
  // Listed byte by byte, so 'c' is really copied in behind the zero; the picture must show "ab"
  // and 78 blanks.
  const char with_zero[] = {'a', 'b', '\0', 'c'};
  std::copy(std::begin(with_zero), std::end(with_zero), grid.cells[4]);
  expect_picture_of(grid);
}

TEST(picture, ruler_marks_every_fifth_and_tenth_column) {
  std::string ruler = inspect::picture_ruler();
  EXPECT_EQ(ruler.substr(0, 25), "   ....+....1....+....2..");
  EXPECT_EQ(ruler.substr(80), "..8\n");
}

TEST(picture, color_marks_fields_and_control_bytes) {
  layout_grid screen = grid_from("ab\x01\n");
  layout_grid fields = grid_from(" X\n");
  std::string picture = inspect::draw_picture(screen, &fields, true);
  EXPECT_NE(picture.find(" 1│a\x1b[0;7mb\x1b[0;31m☺\x1b[0m "), std::string::npos) << picture;
  EXPECT_EQ(inspect::draw_picture(screen, &fields, false).find('\x1b'), std::string::npos);
}

TEST(picture, lists_fields_as_the_generators_do) {
  layout_grid screen = grid_from("  Name:\n  Age:\n");
  layout_grid entry = grid_from("  Name: ____________\n  Age:  99\n");
  // Blanks the repeated labels first; without it "Name:" and "Age:" would be listed as fields too.
  isolate_fields(entry, screen);
  EXPECT_EQ(inspect::field_list(entry),
            "12-column data field at (9,1)\n2-column data field at (9,2)\n");
}

}  // namespace
