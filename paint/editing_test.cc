// The painter's editing model: what moves with what between the layers,
// the wall at column 80, the steps undo takes back, and taking lines away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/cp437.h"
#include "paint/document.h"
#include "testing/cp437.h"
#include "testing/grid_from.h"

namespace {

using namespace paint;
using testing_support::grid_from;

const layout_grid empty_grid;

std::string row_of(const layout_grid& grid, int row) { return grid.row_text(row); }

// Row `row` of the screen layer as UTF-8.
std::string shown_row(const document& doc, int row) {
  return cp437::to_utf8(row_of(doc.screen(), row));
}

// Lines of UTF-8 text as a drawing in code page 437.
layout_grid drawing(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += testing_support::utf8_to_cp437(line) + "\r\n";
  return grid_from(file);
}

void type_text(document& doc, const std::string& text) {
  for (char c : text) ASSERT_EQ(doc.type(static_cast<unsigned char>(c)), typing::typed) << c;
}

// How many undo steps take the document back to where it was opened.
int undo_steps(document& doc) {
  int steps = 0;
  while (doc.undo()) ++steps;
  return steps;
}

// What the fields layer shows in a cell: the mark, or the screen under it.
char in_fields_layer(const document& doc, cell_position at) {
  char mark = document::cell(doc.marks(), at);
  return mark != ' ' ? mark : document::cell(doc.screen(), at);
}

// Two labels with their fields, and a mark of another field where they go.
struct labelled_form {
  layout_grid screen = grid_from("Name :\r\nCity :\r\n\r\n\r\n          Code :\r\n");
  layout_grid entry = grid_from("Name : ______\r\nCity : ____\r\n\r\n\r\n          Code : 99\r\n");
};

TEST(layers, a_moved_block_takes_its_marks_and_replaces_the_marks_it_lands_on) {
  labelled_form form;
  document doc(form.screen, &form.entry);
  ASSERT_EQ(doc.fields(), (std::vector<data_field>{{6, 8, 1}, {4, 8, 2}, {2, 18, 5}}));
  rectangle block = rectangle::spanning({1, 1}, {13, 2});
  std::vector<char> seen;
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 13; ++column) seen.push_back(in_fields_layer(doc, {column, row}));
  }
  clip taken = doc.cut(block);
  EXPECT_EQ(row_of(doc.screen(), 1), "");
  EXPECT_EQ(row_of(doc.marks(), 2), "");
  // Over the Code field: the block's blanks clear the mark it lands on.
  doc.move_to({9, 4});
  doc.paste(taken);
  std::vector<char> now;
  for (int row = 4; row <= 5; ++row) {
    for (int column = 9; column <= 21; ++column) now.push_back(in_fields_layer(doc, {column, row}));
  }
  EXPECT_EQ(now, seen);
  EXPECT_EQ(row_of(doc.screen(), 5), "        City :");
  EXPECT_EQ(doc.fields(), (std::vector<data_field>{{6, 16, 4}, {4, 16, 5}}));
  // The screen text and the marks both come back with one undo.
  EXPECT_TRUE(doc.undo());
  EXPECT_EQ(doc.fields(), (std::vector<data_field>{{2, 18, 5}}));
}

TEST(layers, the_fields_layer_copies_and_pastes_marks_alone) {
  labelled_form form;
  document doc(form.screen, &form.entry);
  doc.set_layer(layer::fields);
  clip taken = doc.cut(rectangle::spanning({8, 1}, {13, 1}));
  EXPECT_TRUE(taken.screen.empty());
  doc.move_to({8, 3});
  doc.paste(taken);
  EXPECT_EQ(row_of(doc.screen(), 1), "Name :");
  EXPECT_EQ(row_of(doc.screen(), 3), "");
  EXPECT_EQ(doc.fields(), (std::vector<data_field>{{4, 8, 2}, {6, 8, 3}, {2, 18, 5}}));
  // A clip of marks pasted in the screen layer leaves the screen text too.
  doc.set_layer(layer::screen);
  doc.move_to({1, 5});
  doc.paste(taken);
  EXPECT_EQ(row_of(doc.screen(), 5), "          Code :");
  EXPECT_EQ(row_of(doc.marks(), 5), "______           99");
}

TEST(layers, insert_and_delete_within_a_row_move_the_marks_in_the_screen_layer_only) {
  labelled_form form;
  document doc(form.screen, &form.entry);
  doc.toggle_insert();
  type_text(doc, "My ");
  EXPECT_EQ(row_of(doc.screen(), 1), "My Name :");
  EXPECT_EQ(doc.fields().front(), (data_field{6, 11, 1}));
  doc.delete_here();
  doc.backspace();
  EXPECT_EQ(row_of(doc.screen(), 1), "Myame :");
  EXPECT_EQ(doc.fields().front(), (data_field{6, 9, 1}));
  // In the fields layer the marks move under the labels.
  doc.set_layer(layer::fields);
  doc.move_to({9, 2});
  type_text(doc, "__");
  EXPECT_EQ(row_of(doc.screen(), 2), "City :");
  EXPECT_EQ(row_of(doc.marks(), 2), "       ______");
  doc.move_to({1, 2});
  doc.delete_here();
  EXPECT_EQ(row_of(doc.marks(), 2), "      ______");
  EXPECT_EQ(row_of(doc.screen(), 2), "City :");
}

TEST(wall, insert_refuses_to_push_a_character_off_column_80_or_into_a_box_side) {
  std::string full(79, ' ');
  full += 'Z';
  const layout_grid boxed = drawing({"║ Name       ║", full});
  struct {
    const char* name;
    cell_position at;
    layer in;
    typing outcome;
    int row;
    std::string screen;
  } cases[] = {
      {"inside the box", {3, 1}, layer::screen, typing::typed, 1, "║ XName      ║"},
      {"at the box side", {14, 1}, layer::screen, typing::typed, 1, "║ Name       X║"},
      {"past column 80", {1, 2}, layer::screen, typing::no_room, 2, full},
      {"at column 80", {80, 2}, layer::screen, typing::no_room, 2, full},
      {"marks past column 80", {1, 3}, layer::fields, typing::no_room, 3, ""},
  };
  for (const auto& c : cases) {
    document doc(boxed, nullptr);
    doc.set_layer(layer::fields);
    doc.move_to({80, 3});
    doc.type('_');
    doc.set_layer(c.in);
    doc.toggle_insert();
    doc.move_to(c.at);
    EXPECT_EQ(doc.type('X'), c.outcome) << c.name;
    EXPECT_EQ(cp437::to_utf8(row_of(doc.screen(), c.row)), c.screen) << c.name;
  }
  // The box's side stays put until the text reaches it.
  document doc(boxed, nullptr);
  doc.toggle_insert();
  doc.move_to({3, 1});
  for (int i = 0; i < 7; ++i) ASSERT_EQ(doc.type('x'), typing::typed);
  EXPECT_EQ(shown_row(doc, 1), "║ xxxxxxxName║");
  EXPECT_EQ(doc.type('x'), typing::no_room_inside);
  EXPECT_EQ(shown_row(doc, 1), "║ xxxxxxxName║");
  // A mark under the cell the insert would push out refuses it too.
  document marked(drawing({"a"}), nullptr);
  marked.set_layer(layer::fields);
  marked.move_to({80, 1});
  marked.type('_');
  marked.set_layer(layer::screen);
  marked.toggle_insert();
  marked.move_to({1, 1});
  EXPECT_EQ(marked.type('b'), typing::no_room);
  EXPECT_EQ(undo_steps(marked), 1);
}

TEST(wall, delete_in_insert_mode_pulls_blanks_in_and_leaves_the_box_side) {
  document doc(drawing({"║ Name  ║", "abc"}), nullptr);
  doc.toggle_insert();
  doc.move_to({3, 1});
  doc.delete_here();
  doc.delete_here();
  EXPECT_EQ(shown_row(doc, 1), "║ me    ║");
  doc.move_to({2, 2});
  doc.backspace();
  EXPECT_EQ(shown_row(doc, 2), "bc");
  // On the side itself, Delete takes the side.
  doc.move_to({9, 1});
  doc.delete_here();
  EXPECT_EQ(shown_row(doc, 1), "║ me");
}

TEST(wall, typing_at_column_80_stays_there_and_the_second_try_is_refused) {
  for (bool insert : {false, true}) {
    document doc(empty_grid, nullptr);
    if (insert) doc.toggle_insert();
    doc.move_to({79, 1});
    type_text(doc, "ab");
    EXPECT_EQ(doc.cursor(), (cell_position{80, 1}));
    EXPECT_EQ(doc.type('c'), typing::row_full) << insert;
    EXPECT_EQ(row_of(doc.screen(), 1), std::string(78, ' ') + "ab");
    // Back on the cell, it takes a character again.
    doc.move(direction::left);
    doc.move(direction::right);
    if (insert) doc.toggle_insert();
    EXPECT_EQ(doc.type('c'), typing::typed);
    EXPECT_EQ(row_of(doc.screen(), 1), std::string(78, ' ') + "ac");
  }
}

TEST(undo_steps, a_typed_run_a_stroke_and_a_paste_are_one_step_each) {
  document doc(empty_grid, nullptr);
  doc.move_to({3, 3});
  type_text(doc, "Hello");
  doc.backspace();
  doc.backspace();
  doc.move_to({1, 10});
  for (int i = 0; i < 12; ++i) doc.draw(direction::right, line_style::single);
  for (int i = 0; i < 3; ++i) doc.draw(direction::down, line_style::single);
  // The mode changes (the painter ends the step), the direction does not.
  doc.finish_step();
  for (int i = 0; i < 2; ++i) doc.draw(direction::down, line_style::single);
  clip block = doc.copy(rectangle::spanning({1, 3}, {20, 10}));
  doc.move_to({30, 1});
  doc.paste(block);
  doc.box(rectangle::spanning({1, 20}, {10, 24}), line_style::double_line);
  doc.fill(rectangle::spanning({2, 21}, {9, 23}), 0xb1);
  doc.insert_row();
  doc.delete_row();
  layout_grid last = doc.screen();
  // Typed, backspaced, three strokes, pasted, boxed, filled, two rows.
  EXPECT_EQ(undo_steps(doc), 10);
  EXPECT_EQ(row_of(doc.screen(), 3), "");
  int redone = 0;
  while (doc.redo()) ++redone;
  EXPECT_EQ(redone, 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.screen().cells), sizeof last.cells),
            std::string(reinterpret_cast<const char*>(last.cells), sizeof last.cells));
}

TEST(undo_steps, a_run_ends_at_a_move_a_layer_or_mode_change_and_a_save) {
  document doc(empty_grid, nullptr);
  type_text(doc, "ab");
  doc.move_to({3, 1});
  type_text(doc, "cd");
  doc.toggle_insert();
  type_text(doc, "ef");
  doc.mark_saved();
  type_text(doc, "gh");
  doc.set_layer(layer::fields);
  type_text(doc, "__");
  EXPECT_EQ(row_of(doc.screen(), 1), "abcdefgh");
  EXPECT_EQ(undo_steps(doc), 5);
}

// The rows of a pasted text, each typed from the column the paste began
// at, are one step; a move after them starts the next one.
TEST(undo_steps, pasted_rows_typed_on_the_next_rows_are_one_step) {
  document doc(empty_grid, nullptr);
  doc.move_to({5, 2});
  type_text(doc, "Name:");
  doc.type_on_at({5, 3});
  type_text(doc, "City:");
  doc.type_on_at({5, 4});
  doc.type_on_at({5, 5});
  type_text(doc, "Zip:");
  EXPECT_EQ(doc.cursor(), (cell_position{9, 5}));
  doc.move_to({1, 7});
  type_text(doc, "x");
  EXPECT_EQ(row_of(doc.screen(), 3), "    City:");
  EXPECT_EQ(row_of(doc.screen(), 5), "    Zip:");
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(row_of(doc.screen(), 7), "");
  EXPECT_EQ(row_of(doc.screen(), 5), "    Zip:");
  ASSERT_TRUE(doc.undo());
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(row_of(doc.screen(), row), "") << row;
  EXPECT_EQ(doc.cursor(), (cell_position{5, 2}));
  EXPECT_FALSE(doc.undo());
}

TEST(eraser, takes_the_arm_between_two_cells_away_and_each_keeps_the_rest) {
  document doc(drawing({"┌────────┐", "│        │", "├────────┤", "│        │", "└──┬─────┘",
                        "   │"}),
               nullptr);
  // Right to left along the divider: the tees become the box's sides.
  doc.move_to({10, 3});
  for (int i = 0; i < 9; ++i) doc.erase_line(direction::left);
  EXPECT_EQ(shown_row(doc, 3), "│        │");
  EXPECT_EQ(doc.cursor(), (cell_position{1, 3}));
  // Down from the bottom's tee: it becomes a straight line, and the stub
  // below has no arm left.
  doc.move_to({4, 5});
  doc.erase_line(direction::down);
  EXPECT_EQ(shown_row(doc, 5), "└────────┘");
  EXPECT_EQ(shown_row(doc, 6), "");
  // A corner that loses an arm shows the one it keeps.
  doc.move_to({9, 1});
  doc.erase_line(direction::right);
  EXPECT_EQ(shown_row(doc, 1), "┌────────│");
  // Where there is no line, the cursor moves and nothing changes.
  doc.move_to({5, 2});
  doc.erase_line(direction::right);
  EXPECT_EQ(doc.cursor(), (cell_position{6, 2}));
  EXPECT_EQ(shown_row(doc, 2), "│        │");
  EXPECT_EQ(undo_steps(doc), 3);
  EXPECT_EQ(shown_row(doc, 3), "├────────┤");
}

TEST(eraser, blanks_typed_over_a_line_leave_no_tee_where_it_joined_a_box) {
  const layout_grid box = drawing({"╔════════╗", "║        ║", "╟────────╢", "║        ║", "╚════════╝"});
  document typed(box, nullptr);
  typed.move_to({2, 3});
  type_text(typed, "        ");
  EXPECT_EQ(shown_row(typed, 3), "║        ║");
  // Delete, and a rectangle blanked, do the same; a letter typed over a
  // line (a title) leaves the joins alone.
  document deleted(box, nullptr);
  deleted.move_to({9, 3});
  deleted.delete_here();
  EXPECT_EQ(shown_row(deleted, 3), "╟─────── ║");
  deleted.clear(rectangle::spanning({1, 1}, {3, 3}));
  EXPECT_EQ(shown_row(deleted, 1), "   ══════╗");
  EXPECT_EQ(shown_row(deleted, 4), "║        ║");
  document titled(box, nullptr);
  titled.move_to({10, 3});
  titled.type('X');
  EXPECT_EQ(shown_row(titled, 3), "╟────────X");
}

}  // namespace
