#include "charset/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <utility>

namespace {

// The C library's own IBM437 table, as a second opinion on the upper half.
std::string iconv_utf8(unsigned char byte) {
  iconv_t converter = ::iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "";
  char in = static_cast<char>(byte);
  char out[8];
  char* in_at = &in;
  char* out_at = out;
  std::size_t in_left = 1, out_left = sizeof out;
  std::size_t done = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) return "";
  return std::string(out, out_at);
}

TEST(cp437, upper_half_agrees_with_the_c_library) {
  for (int byte = 0x80; byte < 0x100; ++byte)
    EXPECT_EQ(cp437::glyph_utf8(byte), iconv_utf8(byte)) << "byte " << byte;
}

TEST(cp437, control_bytes_show_their_dos_glyphs) {
  EXPECT_EQ(cp437::to_utf8("\x01\x02\x03\x0D\x1A\x1F\x7F"), "☺☻♥♪→▼⌂");
  EXPECT_EQ(cp437::to_utf8(std::string(1, '\0')), " ");
  EXPECT_EQ(cp437::to_utf8("\xC9\xCD\xBB Name"), "╔═╗ Name");
}

TEST(cp437, every_glyph_leads_back_to_its_byte) {
  for (int byte = 1; byte < 0x100; ++byte) {
    std::string_view utf8 = cp437::glyph_utf8(byte);
    cp437::utf8_char decoded = cp437::decode_utf8(utf8);
    ASSERT_EQ(decoded.length, utf8.size()) << "byte " << byte;
    EXPECT_EQ(cp437::byte_for(decoded.code_point), byte) << "byte " << byte;
  }
}

TEST(cp437, characters_without_a_byte_and_look_alikes) {
  EXPECT_EQ(cp437::byte_for(U'╭'), -1);
  EXPECT_EQ(cp437::byte_for(U'€'), -1);
  EXPECT_EQ(cp437::byte_for(U'\u201C'), -1);  // a curly quote
  EXPECT_EQ(cp437::byte_for(U'\t'), '\t');
  EXPECT_EQ(cp437::byte_for(U'β'), 0xE1);
  EXPECT_EQ(cp437::byte_for(U'μ'), 0xE6);
}

TEST(cp437, lead_bytes_give_the_length_of_their_sequence) {
  // Each edge of the ranges: ASCII, continuation bytes, the leads of
  // overlong two-byte forms, and the leads past U+10FFFF.
  const std::pair<unsigned char, std::size_t> leads[] = {
      {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
      {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0}};
  for (auto [lead, length] : leads) EXPECT_EQ(cp437::utf8_length(lead), length) << int(lead);
}

TEST(cp437, decodes_utf8_and_rejects_what_is_not) {
  struct decode_case {
    std::string text;
    char32_t code_point;
    std::size_t length;
  };
  for (const decode_case& c : {decode_case{"a", U'a', 1}, decode_case{"é", U'é', 2},
                               decode_case{"═x", U'═', 3}, decode_case{"😀", U'😀', 4},
                               decode_case{"\xC0\xAF", 0, 0},          // overlong
                               decode_case{"\xED\xA0\x80", 0, 0},      // surrogate
                               decode_case{"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
                               decode_case{"\xE2\x95", 0, 0},          // cut short
                               decode_case{"\x80", 0, 0}}) {
    cp437::utf8_char decoded = cp437::decode_utf8(c.text);
    EXPECT_EQ(decoded.length, c.length) << c.text;
    if (c.length == 0) continue;
    EXPECT_EQ(decoded.code_point, c.code_point) << c.text;
    std::string encoded;
    cp437::append_utf8(encoded, decoded.code_point);
    EXPECT_EQ(encoded, c.text.substr(0, c.length));
  }
}

}  // namespace
