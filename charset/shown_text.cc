#include "charset/shown_text.h"

#include "charset/cp437.h"

namespace cp437 {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_byte_escape(std::string& out, unsigned char byte) {
  out += {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 15]};
}

// The short escape of a C0 control or DEL, as C writes it where it has one.
void append_control(std::string& out, unsigned char byte) {
  static constexpr char letters[] = "abtnvfr";  // 0x07 to 0x0D
  if (byte >= 0x07 && byte <= 0x0D) {
    out += {'\\', letters[byte - 0x07]};
  } else if (byte == 0x1B) {
    out += "\\e";
  } else {
    append_byte_escape(out, byte);
  }
}

// Whether a terminal acts on `code_point` or lets it reorder the text.
bool is_hidden_code_point(char32_t code_point) {
  return (code_point >= 0x80 && code_point <= 0x9F) ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

void append_code_point_escape(std::string& out, char32_t code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex_digits[(code_point >> shift) & 15];
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (is_control_byte(byte)) {
      append_control(shown, byte);
      ++i;
      continue;
    }
    if (byte < 0x80) {
      // The plain run that starts here goes in whole, not byte by byte.
      std::size_t end = i + 1;
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 &&
             !is_control_byte(static_cast<unsigned char>(text[end])))
        ++end;
      shown.append(text.data() + i, end - i);
      i = end;
      continue;
    }
    utf8_char character = decode_utf8(text.substr(i));
    if (character.length == 0) {
      append_byte_escape(shown, byte);
      ++i;
    } else {
      if (is_hidden_code_point(character.code_point)) {
        append_code_point_escape(shown, character.code_point);
      } else {
        shown.append(text.substr(i, character.length));
      }
      i += character.length;
    }
  }
  return shown;
}

}  // namespace cp437
