#include "emit/layout_text.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/cp437.h"
#include "charset/utf8_input.h"
#include "testing/cp437.h"
#include "testing/grid_from.h"

namespace {

using testing_support::grid_from;
using testing_support::utf8_to_cp437;

// A box with letters, a no-break space (0xFF) inside it and one ending a row.
const std::string box = utf8_to_cp437("╔═══╗\r\n║é ü\u00A0║\r\n╚═══╝  \r\nName:\u00A0\r\n");

TEST(layout_text, utf8_writes_each_glyph_with_the_mark_and_line_ends_asked_for) {
  layout_grid grid = grid_from(box);
  EXPECT_EQ(layout_text_bytes(grid, {.utf8 = true, .byte_order_mark = true}),
            "\xEF\xBB\xBF╔═══╗\r\n║é ü\u00A0║\r\n╚═══╝\r\nName:\u00A0\r\n");
  EXPECT_EQ(layout_text_bytes(grid, {.utf8 = true, .ends = line_ends::lf}),
            "╔═══╗\n║é ü\u00A0║\n╚═══╝\nName:\u00A0\n");
  // Code page 437 is written byte for byte, as the loader read it.
  EXPECT_EQ(layout_text_bytes(grid), utf8_to_cp437("╔═══╗\r\n║é ü\u00A0║\r\n╚═══╝\r\nName:\u00A0\r\n"));
  // An empty grid is no line at all, the mark alone.
  EXPECT_EQ(layout_text_bytes(layout_grid{}, {.utf8 = true, .byte_order_mark = true}), "\xEF\xBB\xBF");
}

TEST(layout_text, every_byte_a_grid_holds_reads_back_from_utf8_as_itself) {
  // Every byte the text holds from 0x01 to 0xFF, 64 a row (a zero byte
  // ends its row's text, so none is written).
  std::string text;
  int in_row = 0;
  for (int byte = 1; byte < 256; ++byte) {
    if (!layout_can_hold(static_cast<unsigned char>(byte))) continue;
    text += static_cast<char>(byte);
    if (++in_row == 64) {
      text += "\r\n";
      in_row = 0;
    }
  }
  layout_grid grid = grid_from(text);
  for (line_ends ends : {line_ends::crlf, line_ends::lf}) {
    std::string saved = layout_text_bytes(grid, {.utf8 = true, .byte_order_mark = true, .ends = ends});
    ASSERT_TRUE(cp437::is_utf8_text(saved));
    cp437::utf8_conversion back = cp437::from_utf8(saved, layout_can_hold);
    ASSERT_EQ(back.failed, cp437::utf8_conversion::problem::none) << "at " << back.at;
    layout_grid reloaded = grid_from(back.bytes);
    for (int row = 1; row <= screen_rows; ++row)
      EXPECT_EQ(std::string(reloaded.cells[row - 1], screen_columns),
                std::string(grid.cells[row - 1], screen_columns))
          << "row " << row;
  }
}

}  // namespace
