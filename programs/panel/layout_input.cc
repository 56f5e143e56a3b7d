/*
 * Turns a drawing's raw bytes into the code page 437 bytes the loader reads, and words the error
 * when a character stops the conversion. Reading and decoding are separate steps, joined only by
 * the string passed between them. Errors are located in the original input, not in the converted
 * bytes, so that they match what an editor shows.
 */
#include "programs/panel/layout_input.h"

#include <cstdio>

#include "charset/cp437.h"
#include "charset/utf8_input.h"
#include "layout/layout_grid.h"
#include "programs/file_io.h"

namespace panel {

std::string read_layout_bytes(int fd) {
  fd_byte_source source(fd);
  std::string bytes(layout_read_limit, '\0');
  std::size_t filled = 0;
  // One read may return less than asked, so reading goes on until the buffer is full or a read
  // returns 0. The resize then cuts off the unused zeros.
  while (filled < bytes.size()) {
    std::size_t count = source.read(bytes.data() + filled, bytes.size() - filled);
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  return bytes;
}

text_position position_of(std::string_view file, std::size_t offset) {
  text_position position{1, 1};
  for (std::size_t i = 0; i < offset && i < file.size(); ++i) {
    if (file[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

namespace {

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// What a byte does in a DOS text file instead of showing its glyph.
const char* what_reading_does(unsigned char byte) {
  // The default stands for every byte not listed, so call this only for a reserved one. The
  // wording completes the sentence built in conversion_error.
  switch (byte) {
    case 0x09: return "a tab and moves to the next tab stop";
    case 0x0A: return "a line end";
    case 0x0D: return "a carriage return and is dropped";
    default: return "Ctrl-Z and ends the file";
  }
}

// The error text for a conversion that stopped; `character` is the UTF-8
// form of the character it stopped at.
std::string conversion_error(const cp437::utf8_conversion& c, std::string_view character) {
  using problem = cp437::utf8_conversion::problem;
  std::string shown = "'" + std::string(character) + "' (" + code_point_name(c.code_point) + ")";
  if (c.failed == problem::no_glyph)
    return shown + " has no code page 437 form, so a DOS screen cannot show it; draw another character";
  if (c.failed == problem::reserved) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", c.byte);
    return shown + " is byte " + byte + " in code page 437, which in a text file is " +
           what_reading_does(c.byte) + "; draw another character";
  }
  // Reached for any other problem, so the caller must have ruled out `none` first.
  return "the file is not valid UTF-8 here; if it is code page 437, give --input=cp437";
}

}  // namespace

layout_text decode_layout(std::string bytes, input_encoding encoding) {
  layout_text text;
  // An explicit utf8 skips the detection, so malformed input is reported as an error instead of
  // being taken for code page 437.
  bool utf8 = encoding == input_encoding::utf8 ||
              (encoding == input_encoding::automatic && cp437::is_utf8_text(bytes));
  if (!utf8) {
    text.bytes = std::move(bytes);
    return text;
  }
  cp437::utf8_conversion converted = cp437::from_utf8(bytes, layout_can_hold);
  text.from_utf8 = true;
  text.bytes = std::move(converted.bytes);
  if (converted.failed != cp437::utf8_conversion::problem::none) {
    // `bytes` must still be whole here, since `converted.at` is an offset into it. Decoding again
    // at that point supplies only the character's length: 2 for é, so both its bytes are quoted.
    std::string_view rest = std::string_view(bytes).substr(converted.at);
    text.error = conversion_error(converted, rest.substr(0, cp437::decode_utf8(rest).length));
    text.error_position = position_of(bytes, converted.at);
  }
  return text;
}

}  // namespace panel
