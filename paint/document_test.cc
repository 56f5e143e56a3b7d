/*
 * Drives a painter's document with moves, strokes, typing and rectangle edits, then compares its
 * rows, fields and undo history with expected results. Input grids are parsed from file text by
 * grid_from, or start blank; drawings are written as UTF-8 and converted, since the cells hold
 * code page 437 bytes. The saving tests write grids out as layout text and load them again, so
 * writer and loader have to agree. Each test builds its own documents, and what the tests share is
 * constant.
 */
#include "test_paths.h"
#include "paint/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "charset/cp437.h"
#include "emit/layout_text.h"
#include "emit/output_dialect.h"
#include "emit/screen_procedure.h"
#include "layout/load_layout.h"
#include "testing/cp437.h"
#include "testing/files.h"
#include "testing/grid_from.h"

namespace {

using namespace paint;
using testing_support::grid_from;

const layout_grid empty_grid;


// Draws from `start` with one move per letter of `moves` (U, R, D, L).
void draw_path(document& doc, cell_position start, const char* moves, line_style style) {
  // Moving first ends any running undo step, so a path never joins an earlier stroke. Within the
  // path, a run of equal letters grows into one step and a change of letter starts another.
  doc.move_to(start);
  for (const char* m = moves; *m != '\0'; ++m) {
    // Any letter other than U, R or D draws to the left.
    direction way = *m == 'U' ? direction::up : *m == 'R' ? direction::right
                  : *m == 'D' ? direction::down : direction::left;
    doc.draw(way, style);
  }
}

// The cast to unsigned char matters: line pieces lie above 0x7f in code page 437, and would be
// negative where char is signed.
std::string glyph_at(const document& doc, cell_position at) {
  return std::string(cp437::glyph_utf8(static_cast<unsigned char>(document::cell(doc.screen(), at))));
}

std::string row_of(const layout_grid& grid, int row) { return grid.row_text(row); }

// One way for two lines to meet: two paths in draw_path's letters, and the cell to look at once
// both are drawn.
struct meeting {
  const char* name;
  cell_position first_start;
  const char* first_moves;
  cell_position second_start;  // {0, 0}: go on from where the first ended
  const char* second_moves;
  cell_position cell;
  // The piece when the lines are single-single, single-double,
  // double-single and double-double (first line's style first).
  const char* expected[4];
};

// Reading a row: in tee_down the first line runs from (3,5) to (9,5) and the second goes down two
// cells from (6,5). That cell then has arms left, right and down, so a single line met by a double
// one gives ╥. In line_end the second path is empty, so the first style alone decides the piece.
const meeting meetings[] = {
    {"corner_down_left", {5, 5}, "RR", {0, 0}, "DD", {7, 5}, {"┐", "╖", "╕", "╗"}},
    {"corner_up_left", {5, 5}, "RR", {0, 0}, "UU", {7, 5}, {"┘", "╜", "╛", "╝"}},
    {"corner_down_right", {5, 5}, "LL", {0, 0}, "DD", {3, 5}, {"┌", "╓", "╒", "╔"}},
    {"corner_up_right", {5, 5}, "LL", {0, 0}, "UU", {3, 5}, {"└", "╙", "╘", "╚"}},
    {"tee_down", {3, 5}, "RRRRRR", {6, 5}, "DD", {6, 5}, {"┬", "╥", "╤", "╦"}},
    {"tee_up", {3, 5}, "RRRRRR", {6, 3}, "DD", {6, 5}, {"┴", "╨", "╧", "╩"}},
    {"tee_right", {5, 3}, "DDDD", {5, 5}, "RR", {5, 5}, {"├", "╞", "╟", "╠"}},
    {"tee_left", {5, 3}, "DDDD", {5, 5}, "LL", {5, 5}, {"┤", "╡", "╢", "╣"}},
    {"cross", {3, 5}, "RRRRRR", {6, 3}, "DDDD", {6, 5}, {"┼", "╫", "╪", "╬"}},
    {"cross_vertical_first", {6, 3}, "DDDD", {3, 5}, "RRRRRR", {6, 5}, {"┼", "╪", "╫", "╬"}},
    // No piece joins a single and a double line end to end: the cell takes
    // the style of the line being drawn.
    {"straight_on", {3, 5}, "RR", {0, 0}, "RR", {5, 5}, {"─", "═", "─", "═"}},
    {"line_end", {3, 5}, "RR", {0, 0}, "", {5, 5}, {"─", "─", "═", "═"}},
};

TEST(line_drawing, every_meeting_of_single_and_double_lines) {
  const line_style styles[] = {line_style::single, line_style::double_line};
  for (const meeting& m : meetings) {
    // The two bits of i pick the styles: i / 2 the first line's, i % 2 the second's. So i = 1 is
    // single then double, matching the order of expected[].
    for (int i = 0; i < 4; ++i) {
      document doc(empty_grid, nullptr);
      draw_path(doc, m.first_start, m.first_moves, styles[i / 2]);
      // Row 0 does not exist on a screen counted from 1, so it can mark "no start of its own". The
      // cursor is then where the first path ended: (7,5) after RR from (5,5).
      cell_position second = m.second_start.row == 0 ? doc.cursor() : m.second_start;
      draw_path(doc, second, m.second_moves, styles[i % 2]);
      EXPECT_EQ(glyph_at(doc, m.cell), m.expected[i]) << m.name << " styles " << i / 2 << i % 2;
    }
  }
}

TEST(line_drawing, a_box_of_lines_and_its_sides) {
  document doc(empty_grid, nullptr);
  // Three right to (4,1), two down to (4,3), three left to (1,3) and two up close the outline at
  // (1,1), where the last stroke has to turn the starting piece into a corner.
  draw_path(doc, {1, 1}, "RRRDDLLLUU", line_style::double_line);
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 1)), "╔══╗");
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 2)), "║  ║");
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 3)), "╚══╝");
  document boxed(empty_grid, nullptr);
  // The corners are given bottom right first, so spanning() has to put them in order. Comparing
  // all the cell bytes afterwards also catches a stray change outside the box.
  boxed.box(rectangle::spanning({4, 3}, {1, 1}), line_style::double_line);
  EXPECT_EQ(std::memcmp(boxed.screen().cells, doc.screen().cells, sizeof doc.screen().cells), 0);
  EXPECT_EQ(boxed.cursor(), (cell_position{1, 1}));
}

TEST(line_drawing, pieces_from_the_file_join_where_they_meet_and_text_is_overwritten) {
  layout_grid loaded = grid_from(testing_support::utf8_to_cp437("╔══╗\n║  ║\n╚══╝\n  X\n"));
  document doc(loaded, nullptr);
  // Into the right side of the loaded box: the double side takes a single arm.
  draw_path(doc, {2, 2}, "RR", line_style::single);
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 2)), "║──╢");
  // Along the bottom, through the X, and on.
  draw_path(doc, {1, 4}, "RRRR", line_style::single);
  // Four moves touch five cells, columns 1 to 5, so the line has five pieces. The X at column 3
  // has no arms to keep and is simply replaced.
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 4)), "─────");
  // The top right corner has one arm towards (4,2), which now joins it.
  draw_path(doc, {5, 1}, "L", line_style::double_line);
  EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), 1)), "╔══╦═");
}

// The output is flushed before the sink's text is read, so nothing is left waiting in the writer.
std::string saved(const layout_grid& grid) {
  string_byte_sink sink;
  dos_text_output out(sink);
  EXPECT_TRUE(write_layout_text(out, grid) && out.flush());
  return sink.text;
}

void expect_same_rows(const layout_grid& actual, const layout_grid& expected, const char* what) {
  for (int row = 1; row <= screen_rows; ++row)
    EXPECT_EQ(row_of(actual, row), row_of(expected, row)) << what << " row " << row;
}

// isolate_fields changes the grid it is given, so it works on a copy and the caller's entry stays
// whole. Both dialects go into one string, and a difference in either makes the comparison fail.
std::string generated(const layout_grid& screen, const layout_grid& entry) {
  layout_grid isolated = entry;
  isolate_fields(isolated, screen);
  string_byte_sink sink;
  dos_text_output out(sink);
  write_screen_procedure(out, screen, &isolated, "form", pascal_dialect);
  write_screen_procedure(out, screen, &isolated, "form", c_dialect);
  out.flush();
  return sink.text;
}

TEST(saving, the_example_loads_back_as_the_grids_on_screen_and_generates_the_same) {
  const std::filesystem::path examples = PANEL_EXAMPLES_DIR;
  std::string screen_file = testing_support::read_file(examples / "form.scr");
  std::string entry_file = testing_support::read_file(examples / "form.ent");
  layout_grid screen = grid_from(screen_file);
  layout_grid entry = grid_from(entry_file);
  document doc(screen, &entry);
  std::string screen_saved = saved(doc.screen());
  std::string entry_saved = saved(doc.entry());
  // The example differs from its saved form only by the Ctrl-Z at its end.
  EXPECT_EQ(screen_saved + "\x1a", screen_file);
  EXPECT_EQ(entry_saved + "\x1a", entry_file);
  expect_same_rows(grid_from(screen_saved), doc.screen(), "screen");
  expect_same_rows(grid_from(entry_saved), doc.entry(), "entry");
  // Compares the generated code as well as the rows: the reloaded grids must lead to the same
  // procedures as the grids first read from the example.
  EXPECT_EQ(generated(grid_from(screen_saved), grid_from(entry_saved)), generated(screen, entry));
  EXPECT_EQ(doc.fields().size(), 11u);
}

TEST(saving, every_storable_byte_survives_and_the_rest_are_refused) {
  document doc(empty_grid, nullptr);
  int stored = 0;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int byte = 0; byte < 256; ++byte) {
    // Typing into column 80 leaves the cursor there and the next character would be refused as
    // row_full. So after every 80 stored bytes the cursor goes to the next row: 80 stored gives
    // row 2, 160 gives row 3.
    if (stored % screen_columns == 0) doc.move_to({1, stored / screen_columns + 1});
    bool storable = byte != 0 && byte != '\n' && byte != '\t' && byte != '\r' && byte != 0x1a;
    EXPECT_EQ(doc.type(static_cast<unsigned char>(byte)) == typing::typed, storable) << byte;
    stored += storable;
  }
  ASSERT_EQ(stored, 251);
  layout_grid loaded = grid_from(saved(doc.screen()));
  expect_same_rows(loaded, doc.screen(), "all bytes");
  // 251 stored bytes fill three rows of 80 and 11 cells of the fourth, so the last one, 0xff,
  // stands at column 11 of row 4.
  EXPECT_EQ(document::cell(loaded, {11, 4}), static_cast<char>(0xff));
}

TEST(saving, rows_lose_trailing_blanks_and_what_follows_a_zero_byte) {
  // The length is passed because the text holds a zero byte, where a plain C string would end.
  std::string file = std::string("abc   \r\n\r\n\tx\0yz\r\n   \r\n", 21);
  document doc(grid_from(file), nullptr);
  // The tab puts x in column 9, after eight blanks. The empty second row is kept because text
  // follows it, while the blank row at the end is not written.
  EXPECT_EQ(saved(doc.screen()), "abc\r\n\r\n        x\r\n");
  expect_same_rows(grid_from(saved(doc.screen())), doc.screen(), "trimmed");
  EXPECT_EQ(saved(empty_grid), "");
}

TEST(fields, marks_that_repeat_the_screen_are_no_fields_and_row_25_holds_marks_alone) {
  layout_grid screen = grid_from("Name: ____\r\n");
  document doc(screen, nullptr);
  doc.set_layer(layer::fields);
  doc.move_to({7, 1});
  for (char c : std::string("__xx")) doc.type(static_cast<unsigned char>(c));
  doc.move_to({1, 25});
  doc.type('9');
  EXPECT_EQ(row_of(doc.entry(), 1), "Name: __xx");
  EXPECT_EQ(row_of(doc.screen(), 1), "Name: ____");
  EXPECT_EQ(row_of(doc.entry(), 25), "9");
  // Each field is length, column, row. The underscores typed at columns 7 and 8 equal the
  // screen's, so the field on row 1 is just the xx at column 9.
  std::vector<data_field> expected = {{2, 9, 1}, {1, 1, 25}};
  EXPECT_EQ(doc.fields(), expected);
  // Loaded back, the entry file gives the same marks.
  layout_grid entry = grid_from(saved(doc.entry()));
  EXPECT_EQ(document(screen, &entry).fields(), expected);
}

TEST(fields, an_opened_entry_file_gives_the_marks_and_fields_the_generators_find) {
  // Row 1 repeats the label and marks past the screen's end; row 25 repeats
  // the screen, which there is a mark all the same.
  std::string screen_file = "Name: ____  \r\n" + std::string(23, '\n') + "F1 Help\r\n";
  std::string entry_file = "Name: __xx    ZZ\r\n" + std::string(23, '\n') + "F1 Help  \r\n";
  layout_grid screen = grid_from(screen_file);
  layout_grid entry = grid_from(entry_file);
  document doc(screen, &entry);
  EXPECT_EQ(row_of(doc.marks(), 1), "        xx    ZZ");
  EXPECT_EQ(row_of(doc.marks(), 25), "F1 Help");
  EXPECT_EQ(doc.fields(), testing_support::fields_from(screen_file, entry_file));
  // The four are xx and ZZ on row 1, and F1 and Help on row 25, where the blank between the words
  // separates two fields.
  EXPECT_EQ(doc.fields().size(), 4u);
}

TEST(editing, insert_mode_shifts_the_row_and_rows_move_in_both_layers) {
  document doc(grid_from("abc\r\nline two\r\n"), nullptr);
  doc.move_to({2, 1});
  doc.toggle_insert();
  doc.type('X');
  EXPECT_EQ(row_of(doc.screen(), 1), "aXbc");
  // Backspace takes out the X and leaves the cursor on the b, which Delete then removes; both
  // close the gap because insert mode is on.
  doc.backspace();
  doc.delete_here();
  EXPECT_EQ(row_of(doc.screen(), 1), "ac");
  doc.toggle_insert();
  doc.delete_here();
  // With insert mode off, Delete blanks the c in place instead of pulling the row left, and the
  // row's text then ends at the a.
  EXPECT_EQ(row_of(doc.screen(), 1), "a");
  doc.set_layer(layer::fields);
  doc.move_to({10, 2});
  doc.type('_');
  doc.move_to({1, 1});
  doc.insert_row();
  EXPECT_EQ(row_of(doc.screen(), 3), "line two");
  EXPECT_EQ(row_of(doc.marks(), 3), "         _");
  // The first call removes the blank row just inserted and the second the row holding "a", so the
  // second line and its mark both arrive on row 1.
  doc.delete_row();
  doc.delete_row();
  EXPECT_EQ(row_of(doc.screen(), 1), "line two");
  EXPECT_EQ(doc.fields(), (std::vector<data_field>{{1, 10, 1}}));
}

TEST(editing, rectangles_fill_cut_and_paste) {
  document doc(grid_from("abcd\r\nefgh\r\n"), nullptr);
  rectangle middle = rectangle::spanning({3, 2}, {2, 1});
  clip block = doc.cut(middle);
  EXPECT_EQ(row_of(doc.screen(), 1), "a  d");
  // Column 79 is the last start at which a clip two cells wide still fits, so nothing is dropped.
  doc.move_to({79, 3});
  doc.paste(block);
  EXPECT_EQ(row_of(doc.screen(), 3), std::string(78, ' ') + "bc");
  EXPECT_EQ(row_of(doc.screen(), 4), std::string(78, ' ') + "fg");
  doc.fill(rectangle::spanning({1, 1}, {2, 2}), 0xb0);
  EXPECT_EQ(row_of(doc.screen(), 2), "\xb0\xb0 h");
  doc.fill(rectangle::spanning({1, 1}, {4, 2}), ' ');
  EXPECT_EQ(row_of(doc.screen(), 1), "");
}

TEST(undo, back_to_the_start_gives_the_opened_grids_and_redo_goes_forward_again) {
  const std::filesystem::path examples = PANEL_EXAMPLES_DIR;
  layout_grid screen = grid_from(testing_support::read_file(examples / "form.scr"));
  layout_grid entry = grid_from(testing_support::read_file(examples / "form.ent"));
  document doc(screen, &entry);
  // A copy has grids of its own, so it keeps the opened state while doc is edited.
  document opened = doc;
  draw_path(doc, {10, 20}, "RRRDDLLUUU", line_style::single);
  doc.move_to({5, 4});
  doc.type('Q');
  doc.insert_row();
  doc.set_layer(layer::fields);
  doc.type('_');
  doc.box(rectangle::spanning({1, 1}, {80, 25}), line_style::double_line);
  doc.fill(rectangle::spanning({1, 1}, {80, 25}), 'x');
  layout_grid last_screen = doc.screen();
  layout_grid last_marks = doc.marks();
  EXPECT_TRUE(doc.modified());
  int steps = 0;
  while (doc.undo()) ++steps;
  // Each leg of the drawn path is one stroke: four, then five other steps.
  EXPECT_EQ(steps, 9);
  // Undo brings back the revision together with the grids, so the document counts as unmodified
  // once it is back at the state it was opened in.
  EXPECT_FALSE(doc.modified());
  expect_same_rows(doc.screen(), opened.screen(), "screen");
  expect_same_rows(doc.marks(), opened.marks(), "marks");
  // The cursor returns to where the first step began, the start of the drawn path, not to where it
  // stood on opening.
  EXPECT_EQ(doc.cursor(), (cell_position{10, 20}));
  while (doc.redo()) --steps;
  EXPECT_EQ(steps, 0);
  expect_same_rows(doc.screen(), last_screen, "redone screen");
  expect_same_rows(doc.marks(), last_marks, "redone marks");
  doc.mark_saved();
  EXPECT_FALSE(doc.modified());
  // The save was made at the newest state, so even a step backwards now leads away from what was
  // saved.
  doc.undo();
  EXPECT_TRUE(doc.modified());
}

}  // namespace
