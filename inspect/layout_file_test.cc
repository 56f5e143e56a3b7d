#include "inspect/layout_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/grid_from.h"

namespace {

using inspect::file_position;
using inspect::layout_file;
using inspect::load_layout_file;

layout_file loaded(std::string_view bytes, std::size_t chunk = SIZE_MAX,
                   std::size_t limit = inspect::read_limit) {
  layout_file file;
  memory_byte_source source(bytes, chunk);
  load_layout_file(file, source, limit);
  return file;
}

bool same_grid(const layout_grid& a, const layout_grid& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// Every cell points back at the byte that filled it, whatever the reads.
TEST(layout_file, cells_point_at_their_bytes) {
  const std::string bytes = "ab\r\ncd\tef\r\n" + std::string(85, 'x') + "\n\x1a" + "z";
  for (std::size_t chunk : {1, 2, 5, 4096}) {
    SCOPED_TRACE(chunk);
    layout_file file = loaded(bytes, chunk);
    EXPECT_TRUE(same_grid(file.grid, testing_support::grid_from(bytes)));
    EXPECT_EQ(file.record.cell_offset(1, 2), 1u);
    EXPECT_EQ(file.record.cell_offset(2, 1), 4u);
    // The tab at offset 6 made the blanks of columns 3 to 8.
    for (int column = 3; column <= 8; ++column) EXPECT_EQ(file.record.cell_offset(2, column), 6u);
    EXPECT_EQ(file.record.cell_offset(2, 9), 7u);
    EXPECT_EQ(file.record.cell_offset(2, 11), inspect::no_offset);
    EXPECT_EQ(file.record.cell_offset(4, 5), 11u + 84);
    EXPECT_EQ(file.record.filled(2), 10);
    EXPECT_EQ(file.record.filled(4), 5);
    ASSERT_EQ(file.record.wraps().size(), 1u);
    EXPECT_EQ(file.record.wraps()[0].row, 3);
    EXPECT_EQ(file.record.wraps()[0].offset, 11u + 80);
    EXPECT_EQ(file.record.end(), load_end::ctrl_z);
    EXPECT_EQ(file.record.end_offset(), bytes.size() - 2);
    EXPECT_EQ(file.head, bytes);
    EXPECT_TRUE(file.whole);
  }
}

TEST(layout_file, positions_count_lines_and_bytes) {
  layout_file file = loaded("ab\r\n\tc\n\nd");
  EXPECT_EQ(file.position_of(0), (file_position{1, 1}));
  EXPECT_EQ(file.position_of(3), (file_position{1, 4}));  // the line feed ends line 1
  EXPECT_EQ(file.position_of(5), (file_position{2, 2}));  // a tab counts one
  EXPECT_EQ(file.position_of(8), (file_position{4, 1}));
}

// In a UTF-8 file a column is a character, as editors and gcc count them: a
// byte-order mark counts none, a byte within a character is that
// character's column, and a byte that is no UTF-8 counts one.
TEST(layout_file, positions_count_characters_in_a_utf8_file) {
  // ┌──┐ x, then é; x is byte 13 of line 1, é starts byte 2 of line 2.
  const std::string box = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 x\r\n\t\xC3\xA9!";
  for (std::string bom : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(bom.size());
    layout_file file = loaded(bom + box);
    std::uint64_t at = bom.size();
    EXPECT_EQ(file.columns, inspect::column_unit::characters);
    EXPECT_EQ(file.position_of(0), (file_position{1, 1}));
    EXPECT_EQ(file.position_of(at + 13), (file_position{1, 6}));
    EXPECT_EQ(file.position_of(at + 4), (file_position{1, 2}));  // the middle of the first ─
    EXPECT_EQ(file.position_of(at + 14), (file_position{1, 7}));  // the carriage return
    EXPECT_EQ(file.position_of(at + 17), (file_position{2, 2}));
    EXPECT_EQ(file.position_of(at + 19), (file_position{2, 3}));
  }
  // The same bytes with one that is no UTF-8: code page 437, a byte a column.
  layout_file cp437 = loaded(box + "\xFF");
  EXPECT_EQ(cp437.columns, inspect::column_unit::bytes);
  EXPECT_EQ(cp437.position_of(13), (file_position{1, 14}));
}

// Where loading stopped for each reason.
TEST(layout_file, stops_as_the_loader_does) {
  std::string rows(25, '\n');
  layout_file full = loaded(rows + "more\n");
  EXPECT_EQ(full.record.end(), load_end::rows_complete);
  EXPECT_EQ(full.record.end_offset(), 24u);
  EXPECT_EQ(full.position_of(25), (file_position{26, 1}));
  layout_file ended = loaded("abc");
  EXPECT_EQ(ended.record.end(), load_end::end_of_input);
  EXPECT_EQ(ended.record.end_offset(), 3u);
}

// Endless bytes, counted as they are read.
class endless_source final : public byte_source {
 public:
  explicit endless_source(char byte) : byte_(byte) {}
  std::size_t read(char* buffer, std::size_t size) override {
    std::memset(buffer, byte_, size);
    given += size;
    return size;
  }
  std::uint64_t given = 0;

 private:
  char byte_;
};

TEST(layout_file, reads_a_huge_file_only_to_the_limit) {
  endless_source source('x');
  layout_file file;
  load_layout_file(file, source, 1000);
  EXPECT_EQ(file.head.size(), 1000u);
  EXPECT_FALSE(file.whole);
  EXPECT_LE(source.given, 1000u + 2 * 4096);
  EXPECT_EQ(file.record.end(), load_end::rows_complete);
}

TEST(layout_file, a_file_of_exactly_the_limit_is_whole) {
  EXPECT_TRUE(loaded(std::string(100, '\n'), SIZE_MAX, 100).whole);
  EXPECT_FALSE(loaded(std::string(101, '\n'), SIZE_MAX, 100).whole);
}

}  // namespace
