#include "charset/utf8_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes a DOS text file acts on: tab, line feed, carriage return, Ctrl-Z.
bool text_can_hold(unsigned char byte) { return byte != 0x09 && byte != 0x0A && byte != 0x0D && byte != 0x1A; }
bool all_but_tab(unsigned char byte) { return byte != 0x09; }

using problem = cp437::utf8_conversion::problem;

TEST(is_utf8_text, only_valid_utf8_with_a_multi_byte_sequence) {
  EXPECT_TRUE(cp437::is_utf8_text("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\r\n"));
  EXPECT_TRUE(cp437::is_utf8_text("\xEF\xBB\xBFplain"));  // a byte-order mark
  EXPECT_FALSE(cp437::is_utf8_text("plain ASCII\r\n"));
  EXPECT_FALSE(cp437::is_utf8_text(""));
  // Code page 437 box lines: 0xC9 0xCD is no UTF-8 sequence.
  EXPECT_FALSE(cp437::is_utf8_text("\xC9\xCD\xBB\r\n"));
  // One stray byte spoils an otherwise UTF-8 file.
  EXPECT_FALSE(cp437::is_utf8_text("caf\xC3\xA9 \x82"));
}

// Text read only as far as a limit: a character the limit cuts in two is
// no evidence either way, but bytes that no more bytes could mend still are.
TEST(first_utf8_sequence, a_sequence_cut_at_the_end_counts_only_against_whole_text) {
  constexpr std::size_t none = std::string_view::npos;
  struct case_of_cut {
    const char* name;
    std::string bytes;
    std::size_t whole;  // the answer for the whole text
    std::size_t cut;    // the answer when the text goes on past the bytes
  };
  for (const case_of_cut& c : {
           case_of_cut{"no cut", "ab \xC3\xA9 \xE2\x94\x8C", 3, 3},
           case_of_cut{"three-byte form cut after two", "\xC3\xA9 \xE2\x94", none, 0},
           case_of_cut{"four-byte form cut after three", "\xC3\xA9 \xF0\x9F\x98", none, 0},
           case_of_cut{"lead alone", "\xC3\xA9 \xE0", none, 0},
           case_of_cut{"the cut one is the only one", "plain \xE2\x94", none, none},
           case_of_cut{"cut overlong", "\xC3\xA9 \xE0\x80", none, none},
           case_of_cut{"cut surrogate", "\xC3\xA9 \xED\xA0", none, none},
           case_of_cut{"cut past U+10FFFF", "\xC3\xA9 \xF4\x90", none, none},
           case_of_cut{"stray continuation byte", "\xC3\xA9 \x80", none, none},
           case_of_cut{"lead before ASCII", "\xC3\xA9 \xC3" "A", none, none},
           case_of_cut{"cut short before the end", "\xC3\xA9 \xE2\x94 ", none, none},
       }) {
    EXPECT_EQ(cp437::first_utf8_sequence(c.bytes), c.whole) << c.name;
    EXPECT_EQ(cp437::first_utf8_sequence(c.bytes, true), c.cut) << c.name;
    EXPECT_EQ(cp437::is_utf8_text(c.bytes, true), c.cut != none) << c.name;
  }
}

TEST(from_utf8, each_character_becomes_one_byte) {
  // A box, accents, the DOS glyph of 0x01 and a look-alike (Greek beta).
  std::vector<std::size_t> origins;
  cp437::utf8_conversion c = cp437::from_utf8(
      "\xEF\xBB\xBF\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n"
      "\xE2\x94\x82" "caf\xC3\xA9 \xC3\xBC\xE2\x98\xBA\xCE\xB2\tx\x1A",
      text_can_hold, &origins);
  EXPECT_EQ(c.failed, problem::none);
  EXPECT_EQ(c.bytes, "\xC9\xCD\xBB\r\n\xB3" "caf\x82 \x81\x01\xE1\tx\x1A");
  // Where each byte's character starts, the byte-order mark skipped.
  EXPECT_EQ(origins, (std::vector<std::size_t>{3, 6, 9, 12, 13, 14, 17, 18, 19, 20, 22, 23, 25, 28, 30, 31, 32}));
}

struct failure_case {
  const char* name;
  std::string text;
  problem failed;
  std::size_t at;
  char32_t code_point;
  std::string converted;  // the bytes before the problem
  friend void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }
};

class from_utf8_failures : public ::testing::TestWithParam<failure_case> {};

TEST_P(from_utf8_failures, stop_at_the_first_problem) {
  const failure_case& f = GetParam();
  cp437::utf8_conversion c = cp437::from_utf8(f.text, text_can_hold);
  EXPECT_EQ(c.failed, f.failed);
  EXPECT_EQ(c.at, f.at);
  EXPECT_EQ(c.code_point, f.code_point);
  EXPECT_EQ(c.bytes, f.converted);
}

INSTANTIATE_TEST_SUITE_P(
    failures, from_utf8_failures,
    ::testing::Values(
        failure_case{"rounded_corner", "ab\n\xE2\x95\xAD-", problem::no_glyph, 3, 0x256D, "ab\n"},
        failure_case{"euro_sign", "\xE2\x82\xAC", problem::no_glyph, 0, 0x20AC, ""},
        failure_case{"curly_quote", "It\xE2\x80\x99s", problem::no_glyph, 2, 0x2019, "It"},
        failure_case{"invalid_byte", "caf\xC3\xA9\xFF", problem::invalid, 5, 0, "caf\x82"},
        // U+2192 is the glyph of 0x1A, which would end the file; U+25D9 that
        // of a line feed.
        failure_case{"arrow_is_ctrl_z", "go \xE2\x86\x92", problem::reserved, 3, 0x2192, "go "},
        failure_case{"glyph_of_line_feed", "\xE2\x97\x99", problem::reserved, 0, 0x25D9, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(from_utf8, names_the_byte_of_a_reserved_glyph) {
  EXPECT_EQ(cp437::from_utf8("\xE2\x97\x8B", all_but_tab).byte, 0x09);  // white circle, the tab's glyph
}

// Every character that stops the conversion is found, in order: a euro sign,
// a tab's glyph, a byte-order mark that is not at the start, a stray byte.
TEST(utf8_problems, finds_every_place_the_conversion_stops) {
  std::string text = "\xEF\xBB\xBFok \xE2\x82\xAC \xE2\x97\x8B\xEF\xBB\xBF \x82 \xC3\xA9";
  std::vector<cp437::utf8_conversion> found = cp437::utf8_problems(text, text_can_hold);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].failed, problem::no_glyph);
  EXPECT_EQ(found[0].at, 6u);
  EXPECT_EQ(found[0].code_point, U'\u20AC');
  EXPECT_EQ(found[1].failed, problem::reserved);
  EXPECT_EQ(found[1].at, 10u);
  EXPECT_EQ(found[1].byte, 0x09);
  EXPECT_EQ(found[2].failed, problem::no_glyph);
  EXPECT_EQ(found[2].code_point, U'\uFEFF');
  EXPECT_EQ(found[3].failed, problem::invalid);
  EXPECT_EQ(found[3].at, 17u);
  EXPECT_TRUE(cp437::utf8_problems("\xEF\xBB\xBF\xC3\xA9 plain", text_can_hold).empty());
}

}  // namespace
