#include "charset/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The C library's "C" locale, which the programs never change, as a second
// opinion on which bytes are control bytes.
TEST(cp437, control_bytes_are_the_c_locales) {
  for (int byte = 0; byte < 0x100; ++byte)
    EXPECT_EQ(cp437::is_control_byte(byte), std::iscntrl(byte) != 0) << byte;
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

// Checked against every way of completing the tail: a tail is cut exactly
// when some continuation bytes make it a valid character.
TEST(cp437, cut_tail_is_a_sequence_that_more_bytes_could_complete) {
  // Beside each lead, the bytes at the edges of what may follow one.
  const unsigned char followers[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                     0xBF, 0xC0, 0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xFF};
  std::map<std::string, bool> known;
  auto try_completing = [](const std::string& tail) {
    std::size_t length = cp437::utf8_length(static_cast<unsigned char>(tail[0]));
    if (length <= tail.size()) return false;
    std::size_t missing = length - tail.size();
    std::size_t ways = std::size_t(1) << (6 * missing);
    for (std::size_t way = 0; way < ways; ++way) {
      std::string whole = tail;
      for (std::size_t i = 0; i < missing; ++i)
        whole += static_cast<char>(0x80 | (way >> (6 * i) & 0x3F));
      if (cp437::decode_utf8(whole).length == length) return true;
    }
    return false;
  };
  auto completable = [&](const std::string& tail) {
    auto found = known.find(tail);
    if (found == known.end()) found = known.emplace(tail, try_completing(tail)).first;
    return found->second;
  };
  int cut_tails = 0;
  for (int lead = 0; lead < 0x100; ++lead) {
    const std::string first(1, static_cast<char>(lead));
    std::vector<std::string> tails = {first};
    for (unsigned char second : followers) {
      tails.push_back(first + static_cast<char>(second));
      for (unsigned char third : followers)
        tails.push_back(first + static_cast<char>(second) + static_cast<char>(third));
    }
    for (const std::string& tail : tails) {
      // Only one of the last bytes can be the lead of a cut sequence.
      std::size_t expected = 0;
      for (std::size_t k = 1; k <= tail.size(); ++k) {
        if (completable(tail.substr(tail.size() - k))) expected = k;
      }
      ASSERT_EQ(cp437::cut_utf8_tail("ab" + tail), expected) << testing::PrintToString(tail);
      cut_tails += expected != 0;
    }
  }
  // E0 alone, and E0 A0 after it; ED 80, but not ED A0, a surrogate's start.
  EXPECT_EQ(cp437::cut_utf8_tail("\xE0"), 1u);
  EXPECT_EQ(cp437::cut_utf8_tail("\xE0\xA0"), 2u);
  EXPECT_EQ(cp437::cut_utf8_tail("\xED\x80"), 2u);
  EXPECT_EQ(cp437::cut_utf8_tail("\xED\xA0"), 0u);
  EXPECT_EQ(cp437::cut_utf8_tail(""), 0u);
  EXPECT_GT(cut_tails, 100);
}

}  // namespace
