/*
 * Converts test text between code page 437 and UTF-8 one character at a time, with the tables and
 * decoding left to charset/.
 */
#include "testing/cp437.h"

#include "charset/cp437.h"

namespace testing_support {

std::string cp437_to_utf8(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    unsigned char code = static_cast<unsigned char>(byte);
    if (code < 128) {
      text += byte;
    } else {
      text += cp437::glyph_utf8(code);
    }
  }
  return text;
}

std::string utf8_to_cp437(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    cp437::utf8_char c = cp437::decode_utf8(text);
    bytes += static_cast<char>(cp437::byte_for(c.code_point));
    // A character may take several bytes, so the step is its decoded length.
    text.remove_prefix(c.length);
  }
  return bytes;
}

}  // namespace testing_support
