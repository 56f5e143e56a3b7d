#include "layout/data_fields.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Cells are compared sixteen at a time, as vectors of the compiler's (GCC
// and Clang both have them), which a plain loop over a row does not become
// at -O2. Five blocks cover a row; the last ends within the row's 81 bytes.
constexpr int block = 16;
typedef signed char cells __attribute__((vector_size(block)));
static_assert((screen_columns - 1) / block * block + block <= screen_columns + 1);

// Blanks the first `compared` cells of `marks` that hold what `drawn` holds
// at the same place; the cells from `compared` on are left as they are.
void blank_repeats(char* marks, const char* drawn, int compared) {
  const cells index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const cells blank = cells{} + ' ';
  for (int start = 0; start < compared; start += block) {
    cells mark, shown;
    std::memcpy(&mark, marks + start, sizeof mark);
    std::memcpy(&shown, drawn + start, sizeof shown);
    cells left = cells{} + static_cast<signed char>(compared - start);
    cells repeated = (mark == shown) & (index < left);
    mark = (mark & ~repeated) | (blank & repeated);
    std::memcpy(marks + start, &mark, sizeof mark);
  }
}

// Drops the trailing blanks of the `length` bytes of `text`, eight at a
// time while eight are blank.
void drop_trailing_blanks(char* text, int length) {
  constexpr std::uint64_t blanks = 0x2020202020202020ULL;
  int kept = length;
  for (std::uint64_t word; kept >= 8; kept -= 8) {
    std::memcpy(&word, text + kept - 8, sizeof word);
    if (word != blanks) break;
  }
  while (kept > 0 && text[kept - 1] == ' ') --kept;
  std::memset(text + kept, '\0', static_cast<std::size_t>(length - kept));
}

}  // namespace

void isolate_fields(layout_grid& entry, const layout_grid& screen) {
  for (int row = 1; row <= screen_rows; ++row) {
    if (!compared_with_screen(row)) continue;
    char* marks = entry.row_text(row);
    int length = entry.row_length(row);
    blank_repeats(marks, screen.row_text(row), std::min(length, screen.row_length(row)));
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
