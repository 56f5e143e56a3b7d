// Reads a screen or entry file for a panel command: a bounded read, and a
// drawing saved as UTF-8 turned into the code page 437 bytes the loader
// reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace panel {

enum class input_encoding { automatic, cp437, utf8 };

// Far more than 25 rows of 80 columns can take in any encoding; a file that
// goes on beyond it is read no further.
inline constexpr std::size_t layout_read_limit = 1 << 20;

// Reads up to layout_read_limit bytes of `fd`; a read error ends the input.
std::string read_layout_bytes(int fd);

// A place in a file, as diagnostics give it: LINE is one more than the line
// feeds before the byte, COLUMN one more than the bytes before it on its line.
struct text_position {
  int line;
  int column;
};
text_position position_of(std::string_view file, std::size_t offset);

struct layout_text {
  std::string bytes;     // what the loader reads: code page 437
  bool from_utf8 = false;
  std::string error;     // empty, or what stopped the conversion
  text_position error_position{0, 0};  // where in the file it stands
};

// The file's `bytes` as code page 437: as they stand, or converted from
// UTF-8 when `encoding` says so or, when automatic, when they are UTF-8
// text. A character that code page 437 cannot show sets `error`.
layout_text decode_layout(std::string bytes, input_encoding encoding);

}  // namespace panel
