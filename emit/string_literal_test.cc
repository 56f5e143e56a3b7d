#include "emit/string_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct literal_case {
  const char* name;
  std::string text;
  std::string pascal;        // high bytes as they stand
  std::string c;
  std::string pascal_ascii;  // high bytes escaped
  std::string c_ascii;
  friend void PrintTo(const literal_case& c, std::ostream* os) { *os << c.name; }
};

class literal_cases : public ::testing::TestWithParam<literal_case> {};

TEST_P(literal_cases, writes_the_literal_of_each_language) {
  const literal_case& c = GetParam();
  literal_buffer buffer;
  EXPECT_EQ(pascal_literal(c.text, high_bytes::as_they_stand, buffer), c.pascal);
  EXPECT_EQ(c_literal(c.text, high_bytes::as_they_stand, buffer), c.c);
  EXPECT_EQ(pascal_literal(c.text, high_bytes::escaped, buffer), c.pascal_ascii);
  EXPECT_EQ(c_literal(c.text, high_bytes::escaped, buffer), c.c_ascii);
}

INSTANTIATE_TEST_SUITE_P(
    literals, literal_cases,
    ::testing::Values(
        literal_case{"plain", "Name: ____", "'Name: ____'", "\"Name: ____\"", "'Name: ____'",
                     "\"Name: ____\""},
        literal_case{"apostrophes", "It's 'x'", "'It''s ''x'''", "\"It's 'x'\"", "'It''s ''x'''",
                     "\"It's 'x'\""},
        literal_case{"quote_and_backslash", "Say \"hi\" C:\\DOS\\", "'Say \"hi\" C:\\DOS\\'",
                     "\"Say \\\"hi\\\" C:\\\\DOS\\\\\"", "'Say \"hi\" C:\\DOS\\'",
                     "\"Say \\\"hi\\\" C:\\\\DOS\\\\\""},
        // The second ? of each pair is escaped, so no trigraph is ever read.
        // The second ? of each pair is escaped, so no trigraph is ever read.
        // Written \? here too, so that this file holds no trigraph either.
        literal_case{"trigraphs", "\?\?= \?\?/ \?\?\? ?x?", "'\?\?= \?\?/ \?\?\? ?x?'",
                     "\"?\\\?= ?\\\?/ ?\\\?\\\? ?x?\"", "'\?\?= \?\?/ \?\?\? ?x?'",
                     "\"?\\\?= ?\\\?/ ?\\\?\\\? ?x?\""},
        // Control bytes are joined to the string in Pascal and are octal
        // escapes of three digits in C, so that the 1 after them stays a 1.
        literal_case{"control_bytes", "a\x07" "1\x1F\x7F", "'a'#7'1'#31#127", "\"a\\0071\\037\\177\"",
                     "'a'#7'1'#31#127", "\"a\\0071\\037\\177\""},
        literal_case{"control_bytes_at_both_ends", "\x01x\x02", "#1'x'#2", "\"\\001x\\002\"", "#1'x'#2",
                     "\"\\001x\\002\""},
        literal_case{"only_a_control_byte", "\x1B", "#27", "\"\\033\"", "#27", "\"\\033\""},
        literal_case{"code_page_437", "\xC9\xCD\xBB \x82t\x82", "'\xC9\xCD\xBB \x82t\x82'",
                     "\"\xC9\xCD\xBB \x82t\x82\"", "#201#205#187' '#130't'#130",
                     "\"\\311\\315\\273 \\202t\\202\""},
        literal_case{"a_lone_apostrophe", "'", "''''", "\"'\"", "''''", "\"'\""},
        literal_case{"percent_and_braces", "100% {x} (*y*) /*z*/", "'100% {x} (*y*) /*z*/'",
                     "\"100% {x} (*y*) /*z*/\"", "'100% {x} (*y*) /*z*/'", "\"100% {x} (*y*) /*z*/\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The buffer holds the longest literal of a full row in either language.
TEST(literal_buffer, holds_the_worst_row) {
  std::string worst;
  for (int i = 0; i < 40; ++i) worst += "'\xFF";
  literal_buffer buffer;
  std::string pascal(pascal_literal(worst, high_bytes::escaped, buffer));
  EXPECT_EQ(pascal, [] {
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += "''''#255";
    return expected;
  }());
  std::string c(c_literal(std::string(80, '\x01'), high_bytes::escaped, buffer));
  EXPECT_EQ(c.size(), 2u + 80 * 4);
}

}  // namespace
