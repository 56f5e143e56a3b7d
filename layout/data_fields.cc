#include "layout/data_fields.h"

#include <algorithm>

namespace {
void drop_trailing_blanks(char* text, int length) {
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}
}  // namespace

void isolate_fields(layout_grid& entry, const layout_grid& screen) {
  for (int row = 1; row <= screen_rows; ++row) {
    if (!compared_with_screen(row)) continue;
    char* marks = entry.row_text(row);
    const char* drawn = screen.row_text(row);
    int length = entry.row_length(row);
    int compared = std::min(length, screen.row_length(row));
    // Written as a select over the whole span so that it vectorizes.
    for (int i = 0; i < compared; ++i) marks[i] = marks[i] == drawn[i] ? ' ' : marks[i];
    drop_trailing_blanks(marks, length);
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
