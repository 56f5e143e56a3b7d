/*
 * Tests how an entry drawing becomes a list of fields: cells that repeat the screen are blanked,
 * and the runs left over are reported by width, column and row. A table of screen and entry texts
 * feeds one parameterised test of that whole path. The isolate_fields tests look at the grid in
 * between, at its trailing blanks, its row 25 and the row lengths around the block edges.
 */
#include "layout/data_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/load_layout.h"
#include "testing/grid_from.h"

// Lets a failed comparison show the fields.
void PrintTo(const data_field& f, std::ostream* os) {
  *os << "{width " << f.width << ", column " << f.column << ", row " << f.row << "}";
}

namespace {

using testing_support::grid_from;

std::vector<data_field> fields_of(const std::string& screen_bytes, const std::string& entry_bytes) {
  return testing_support::fields_from(screen_bytes, entry_bytes);
}

// Text appended to this lands on row `count` + 1, so 24 of them lead to row 25.
std::string blank_lines(int count) { return std::string(count, '\n'); }

struct field_case {
  // Also becomes the test's name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  std::string screen;
  std::string entry;
  std::vector<data_field> fields;
  friend void PrintTo(const field_case& c, std::ostream* os) { *os << c.name; }
};

class data_field_cases : public ::testing::TestWithParam<field_case> {};

TEST_P(data_field_cases, finds_the_fields) {
  EXPECT_EQ(fields_of(GetParam().screen, GetParam().entry), GetParam().fields);
}

// Compared with itself, rows 1 to 24 vanish and row 25 stays: "Row", "25:", "Name" and "____" at
// columns 1, 5, 9 and 14.
const std::string full_screen = [] {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += "Row " + std::to_string(row) + ": Name ____\n";
  return text;
}();

INSTANTIATE_TEST_SUITE_P(
    fields, data_field_cases,
    ::testing::Values(
        // Screen row 3 holds a five-character label; entry row 3 repeats it and
        // marks columns 7 to 14.
        field_case{"worked_example", blank_lines(2) + "Label\n", blank_lines(2) + "Label XXXXXXXX\n",
                   {{8, 7, 3}}},
        field_case{"no_marks", "Name:\n", "Name:\n", {}},
        field_case{"identical_files_list_only_row_25", full_screen, full_screen,
                   {{3, 1, 25}, {3, 5, 25}, {4, 9, 25}, {4, 14, 25}}},
        field_case{"drawn_underscores_repeated_are_no_field", "Name: ________\n",
                   "Name: ________\n", {}},
        field_case{"letter_case_counts", "name\n", "Name\n", {{1, 1, 1}}},
        field_case{"two_runs_one_blank_apart", "Date:\n", "Date: 99 99\n", {{2, 7, 1}, {2, 10, 1}}},
        field_case{"field_ending_in_column_80", "Code:\n", "Code:" + std::string(65, ' ') + "##########\nX\n",
                   {{10, 71, 1}, {1, 1, 2}}},
        field_case{"tabs_separate_fields", "", "aa\tbb\n", {{2, 1, 1}, {2, 9, 1}}},
        field_case{"entry_longer_than_screen_keeps_all", "Ab\n", "Ab cd Ab\n", {{2, 4, 1}, {2, 7, 1}}},
        field_case{"marks_on_blank_screen_cells", "A  B\n", "A##B\n", {{2, 2, 1}}},
        field_case{"several_rows_in_reading_order", "x\ny\n", "x 1 22\ny 333\n",
                   {{1, 3, 1}, {2, 5, 1}, {3, 3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(isolate_fields, blanks_repeats_and_drops_trailing_blanks) {
  layout_grid screen = grid_from("Name: ____   \n");
  layout_grid entry = grid_from("Name: ____ XX  Name\n");
  isolate_fields(entry, screen);
  // The first eleven cells repeat the screen and turn blank. The second Name stays, because it
  // starts at column 16 and the screen row ends at 13.
  EXPECT_STREQ(entry.row_text(1), "           XX  Name");
  EXPECT_STREQ(screen.row_text(1), "Name: ____   ");
}

TEST(isolate_fields, leaves_row_25_as_loaded) {
  std::string text = blank_lines(24) + "same  \n";
  layout_grid screen = grid_from(text);
  layout_grid entry = grid_from(text);
  isolate_fields(entry, screen);
  EXPECT_STREQ(entry.row_text(25), "same  ");
}

// Rows compared sixteen cells at a time: every pair of lengths around the
// blocks' edges (and blanks written by the entry past the screen's end)
// gives what the rule gives cell by cell.
TEST(isolate_fields, every_length_around_the_blocks_as_cell_by_cell) {
  // Values on and beside multiples of 8 and 16, since trailing blanks are dropped eight at a time;
  // 80 is a full row.
  const int lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 79, 80};
  for (int screen_length : lengths) {
    for (int entry_length : lengths) {
      std::string drawn, marks;
      // A period of 7 does not divide 8 or 16, so a comparison that is off by a block would not
      // match by chance.
      for (int i = 0; i < screen_length; ++i) drawn += static_cast<char>('a' + i % 7);
      // Every third cell repeats the screen, the rest differ; the last
      // eleven are blanks, to be dropped unless a mark follows them.
      for (int i = 0; i < entry_length; ++i) {
        // Past the screen's end there is nothing to repeat; 'q' is never among the drawn letters a
        // to g and has to survive.
        char repeat = i < screen_length ? drawn[i] : 'q';
        // With an entry length of 16, cells 0 and 3 repeat, cells 1, 2 and 4 are '#', and the rest
        // are blank. Lengths up to 11 give blanks only.
        marks += i >= entry_length - 11 ? ' ' : i % 3 == 0 ? repeat : '#';
      }
      std::string expected = marks;
      for (std::size_t i = 0; i < expected.size() && i < drawn.size(); ++i) {
        if (expected[i] == drawn[i]) expected[i] = ' ';
      }
      // If all is blank the search returns npos, and adding 1 wraps it to 0, so the whole string
      // is erased.
      expected.erase(expected.find_last_not_of(' ') + 1);
      if (expected.find_first_not_of(' ') == std::string::npos) expected.clear();
      layout_grid screen = grid_from(drawn + "\n");
      layout_grid entry = grid_from(marks + "\n");
      isolate_fields(entry, screen);
      EXPECT_EQ(std::string(entry.row_text(1)), expected)
          << "screen " << screen_length << ", entry " << entry_length;
      // The end mark and every cell after it stay zero.
      for (int i = static_cast<int>(expected.size()); i <= screen_columns; ++i)
        ASSERT_EQ(entry.cells[0][i], '\0') << "cell " << i + 1;
    }
  }
}

}  // namespace
