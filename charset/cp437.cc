#include "charset/cp437.h"

#include <cstring>

#include <algorithm>
#include <array>

namespace cp437 {

namespace {

// What a DOS screen shows for each byte.
constexpr char32_t glyphs[256] = {
    // 0x00 to 0x1F: the zero byte shows as a blank, the others as symbols.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20 to 0x7E: ASCII.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    // 0x7F: a small house.
    0x2302,
    // 0x80 to 0xAF: accented letters, currency, punctuation.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0 to 0xDF: shades, single and double lines, blocks.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0 to 0xFF: Greek letters, mathematics, a no-break space.
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that look the same as one of the glyphs and that editors and
// keyboards commonly give instead.
struct look_alike {
  char32_t code_point;
  unsigned char byte;
};
constexpr look_alike look_alikes[] = {
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2211, 0xE4},  // n-ary summation for sigma
    {0x2205, 0xED},  // empty set for phi
    {0x2208, 0xEE},  // element of for epsilon
};

struct encoded {
  char bytes[4];
  unsigned char length;
};

constexpr encoded encode(char32_t c) {
  encoded e{};
  if (c < 0x80) {
    e.bytes[0] = static_cast<char>(c);
    e.length = 1;
  } else if (c < 0x800) {
    e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    e.length = 2;
  } else if (c < 0x10000) {
    e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    e.length = 3;
  } else {
    e.bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    e.bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    e.bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    e.bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    e.length = 4;
  }
  return e;
}

constexpr std::array<encoded, 256> glyph_table = [] {
  std::array<encoded, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = encode(glyphs[byte]);
  return table;
}();

}  // namespace

char32_t glyph(unsigned char byte) { return glyphs[byte]; }

std::string_view glyph_utf8(unsigned char byte) {
  const encoded& e = glyph_table[byte];
  return {e.bytes, e.length};
}

int byte_for(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  // The glyphs of the control bytes come first in the table, so searching
  // from 0x01 finds the byte a DOS screen shows them with.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte < 0x80 && !is_control_byte(byte)) continue;  // ASCII shows as itself
    if (glyphs[byte] == code_point) return byte;
  }
  for (const look_alike& alike : look_alikes) {
    if (alike.code_point == code_point) return alike.byte;
  }
  return -1;
}

utf8_char decode_utf8(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  std::size_t length = utf8_length(first);
  if (length == 1) return {first, 1};
  if (length == 0 || text.size() < length) return {0, 0};
  // The lead byte carries 5, 4 or 3 bits of the code point; a code point
  // below the smallest of its length is an overlong form.
  char32_t code_point = first & (0x7F >> length);
  constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t smallest = smallest_of_length[length];
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {0, 0};
  return {code_point, length};
}

std::size_t cut_utf8_tail(std::string_view text) {
  for (std::size_t cut = 1; cut <= 3 && cut <= text.size(); ++cut) {
    unsigned char lead = static_cast<unsigned char>(text[text.size() - cut]);
    // A continuation byte: its lead stands further back.
    if ((lead & 0xC0) == 0x80) continue;
    std::size_t length = utf8_length(lead);
    if (length <= cut) return 0;
    // The lead and the byte after it decide whether any continuation bytes
    // complete the sequence, and the bytes allowed after each lead include
    // 0x80 or 0xBF, so completing it with either settles it.
    for (char fill : {'\x80', '\xBF'}) {
      char whole[4];
      std::fill(std::copy(text.end() - cut, text.end(), whole), whole + length, fill);
      if (decode_utf8({whole, length}).length == length) return cut;
    }
    return 0;
  }
  return 0;
}

std::size_t encode_utf8(char32_t code_point, char (&bytes)[4]) {
  encoded e = encode(code_point);
  std::memcpy(bytes, e.bytes, sizeof bytes);
  return e.length;
}

}  // namespace cp437
