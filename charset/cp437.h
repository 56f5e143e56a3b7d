// Code page 437, the character set of a DOS screen, and UTF-8, the character
// set of today's terminals and editors: the one table between the two.
//
// charset/ owns the character rules: this table, the UTF-8 rules (lead
// bytes, what is valid, a sequence cut at a read limit), which bytes are
// control bytes, the turning of UTF-8 drawings into code page 437
// (utf8_input.h), and the escaping of names and characters that messages
// show (shown_text.h). It uses nothing else of the project, and every other
// folder takes these rules from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// The character a DOS screen shows for `byte`. Bytes 0x01 to 0x1F and 0x7F
// have glyphs of their own on a DOS screen (a smiling face, a note, a small
// house), which a console acts on instead of showing when they are written
// as text; the zero byte shows as a blank.
char32_t glyph(unsigned char byte);

// Whether `byte` is a control byte, 0x00 to 0x1F or 0x7F: one that a console,
// a terminal or a string literal acts on or cannot hold when it stands in text.
constexpr bool is_control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Whether `byte` shows a letter: an ASCII letter, or one of code page 437's
// accented Latin letters (0x80 to 0x9A, 0xA0 to 0xA5, and sharp s at 0xE1).
// The florin sign, the ordinal marks and the Greek letters, which DOS used
// as symbols, are not.
constexpr bool is_letter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= 0x80 && byte <= 0x9A) ||
         (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

// Whether `byte` is one of the single and double line pieces, 0xB3 to 0xDA,
// that draw boxes and rules.
constexpr bool is_line_drawing(unsigned char byte) { return byte >= 0xB3 && byte <= 0xDA; }

// The UTF-8 bytes of glyph(byte), one to three of them.
std::string_view glyph_utf8(unsigned char byte);

// The byte whose glyph is `code_point`, or -1 when code page 437 has none.
// Code points below 0x80 are their own bytes, so control characters (line
// feed, tab, carriage return) stay what they are; the DOS glyphs of 0x01 to
// 0x1F and 0x7F give those bytes too, and a few look-alike letters (Greek
// beta for sharp s, micro sign and Greek mu, ohm and omega) give the byte
// that shows them.
int byte_for(char32_t code_point);

// One character decoded from the front of some UTF-8 text.
struct utf8_char {
  char32_t code_point;
  std::size_t length;  // bytes taken; 0 when the front is not valid UTF-8
};

// The length of the UTF-8 sequence that `lead` begins: 1 for ASCII, 2 to 4
// for a lead byte, 0 for a byte that begins none (a continuation byte, or a
// lead of forms that are always overlong or past U+10FFFF).
constexpr std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the first character of `text`, which must not be empty. Rejects
// overlong forms, surrogates and code points past U+10FFFF.
utf8_char decode_utf8(std::string_view text);

// The number of bytes at the end of `text`, 0 to 3, that begin a UTF-8
// sequence without completing it and that more bytes could still complete.
// Text cut at an arbitrary length may end so; such bytes say nothing against
// its being UTF-8.
std::size_t cut_utf8_tail(std::string_view text);

// Puts the UTF-8 form of `code_point` in `bytes`; returns its length.
std::size_t encode_utf8(char32_t code_point, char (&bytes)[4]);

// The std::string functions are inline, so that code which does not call
// them (the generators) holds none of std::string.

// Appends the UTF-8 form of `code_point` to `out`.
inline void append_utf8(std::string& out, char32_t code_point) {
  char bytes[4];
  out.append(bytes, encode_utf8(code_point, bytes));
}

// The UTF-8 form of `bytes` read as code page 437, every byte as its glyph.
inline std::string to_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (char byte : bytes) text += glyph_utf8(static_cast<unsigned char>(byte));
  return text;
}

}  // namespace cp437
