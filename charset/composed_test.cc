#include "charset/composed.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/cp437.h"

namespace {

using cp437::composed;

TEST(composed, puts_a_letter_and_its_mark_together_and_leaves_the_rest) {
  struct compose_case {
    std::u32string text;
    std::u32string composed;
  };
  const compose_case cases[] = {
      {U"e\u0301", U"é"},
      {U"Caf" U"e\u0301 nai\u0308ve", U"Café naïve"},
      {U"E\u0301N\u0303C\u0327A\u030A", U"ÉÑÇÅ"},
      // No form in code page 437: the mark stays, for the caller to count.
      {U"x\u0301", U"x\u0301"},
      {U"E\u0300", U"E\u0300"},
      // A mark after a composed letter, or with nothing before it.
      {U"e\u0301\u0301", U"é\u0301"},
      {U"\u0301e", U"\u0301e"},
      // Singletons, as NFC replaces them.
      {U"\u212B \u2126 \u212A", U"Å Ω K"},
      {U"", U""},
  };
  for (const compose_case& c : cases) EXPECT_EQ(composed(c.text), c.composed);
}

// The letters with a mark among the Latin-1 characters U+00C0 to U+00FF all
// decompose canonically into a letter and one mark, except these, which are
// letters or signs of their own.
bool decomposes(char32_t latin1) {
  return latin1 >= 0xC0 && latin1 <= 0xFF && std::u32string(U"ÆÐ×ØÞßæð÷øþ").find(latin1) ==
                                                   std::u32string::npos;
}

TEST(composed, reaches_every_accented_letter_of_code_page_437) {
  int reached = 0;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    char32_t glyph = cp437::glyph(static_cast<unsigned char>(byte));
    if (!decomposes(glyph)) continue;
    bool found = false;
    for (const cp437::composition& c : cp437::compositions())
      found |= c.mark != 0 && c.composed == glyph && cp437::compose(c.base, c.mark) == glyph;
    EXPECT_TRUE(found) << "byte " << byte;
    reached += found;
  }
  EXPECT_EQ(reached, 31);
  // And nothing composes into a character code page 437 does not hold.
  for (const cp437::composition& c : cp437::compositions()) {
    EXPECT_GE(cp437::byte_for(c.composed), 0) << static_cast<unsigned>(c.composed);
    if (c.mark != 0) {
      EXPECT_TRUE(cp437::is_composing_mark(c.mark));
    }
  }
  EXPECT_FALSE(cp437::is_composing_mark('e'));
}

}  // namespace
