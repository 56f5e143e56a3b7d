// How a row of screen text is written as a string literal of the target
// language, so that every byte reaches the screen as it was drawn.
#pragma once

#include <cstddef>
#include <string_view>

#include "layout/layout_grid.h"

// What becomes of the bytes above 0x7F (code page 437 letters and lines).
enum class high_bytes {
  as_they_stand,  // written as the bytes themselves
  escaped,        // written as escapes, so that the source is plain ASCII
};

// Room for the literal of the longest row. No byte costs more than four:
// an escape (#255, \377), or in Pascal an apostrophe between two escapes
// ('''' with its quotes); and C's two quotes.
class literal_buffer {
 public:
  void put(char byte) { bytes_[size_++] = byte; }
  void put(std::string_view text);
  void clear() { size_ = 0; }
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[screen_columns * 4 + 2];
  std::size_t size_ = 0;
};

// Writes the literal of `text` (at most one row, without a zero byte) to
// `out`, which it clears first, and returns it.
using literal_rule = std::string_view (*)(std::string_view text, high_bytes high,
                                          literal_buffer& out);

// `text` as it stands, for templates that hold the quotes themselves.
std::string_view raw_text(std::string_view text, high_bytes high, literal_buffer& out);

// A Pascal string constant: an apostrophe doubled, and a byte that cannot
// stand in a string (0x00 to 0x1F, 0x7F) as a character constant joined to
// it, as in 'abc'#7'def'.
std::string_view pascal_literal(std::string_view text, high_bytes high, literal_buffer& out);

// A C string literal: " and \ escaped, a ? after another ? written \? so that
// no trigraph is read, and a byte that cannot stand in a string as an octal
// escape of three digits, which no following digit can lengthen.
std::string_view c_literal(std::string_view text, high_bytes high, literal_buffer& out);
