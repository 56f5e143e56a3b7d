#include "layout/data_fields.h"

namespace {
// The last row is never compared with the screen: whatever the entry file
// holds there counts as marks, even where it repeats the screen.
constexpr int compared_rows = screen_rows - 1;

void drop_trailing_blanks(char* text, int length) {
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}
}  // namespace

void isolate_fields(layout_grid& entry, const layout_grid& screen) {
  for (int row = 1; row <= compared_rows; ++row) {
    char* marks = entry.row_text(row);
    const char* drawn = screen.row_text(row);
    for (int i = 0; marks[i] != '\0' && drawn[i] != '\0'; ++i) {
      if (marks[i] == drawn[i]) marks[i] = ' ';
    }
    drop_trailing_blanks(marks, entry.row_length(row));
  }
}

bool data_field_finder::next(data_field& field) {
  for (; row_ <= screen_rows; ++row_, column_ = 1) {
    const char* text = grid_.row_text(row_);
    while (text[column_ - 1] == ' ') ++column_;
    if (text[column_ - 1] == '\0') continue;
    int first = column_;
    while (text[column_ - 1] != ' ' && text[column_ - 1] != '\0') ++column_;
    // column_ now stands on the blank or the end mark after the field; the
    // next call goes on from there.
    field = {column_ - first, first, row_};
    return true;
  }
  return false;
}
