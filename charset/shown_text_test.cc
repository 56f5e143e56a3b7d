#include "charset/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cp437::shown_text;

TEST(shown_text, plain_text_comes_back_byte_for_byte) {
  for (std::string plain : {"", "form.scr", "my screens/cust.scr", "C:\\DOS\\form", "caf\xC3\xA9",
                            "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "\xEF\xBB\xBF", "~$#%'\"`"})
    EXPECT_EQ(shown_text(plain), plain);
}

TEST(shown_text, escapes_what_a_terminal_acts_on) {
  struct shown_case {
    std::string text;
    std::string shown;
  };
  const shown_case cases[] = {
      // The terminal title and the clipboard, by OSC 0 and OSC 52.
      {"q\x1b]0;FROMNAME\a.scr", "q\\e]0;FROMNAME\\a.scr"},
      {"\x1b]52;c;cHduZWQ=\x1b\\", "\\e]52;c;cHduZWQ=\\e\\"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      // C1 as a lone byte, which is no UTF-8, and in its UTF-8 forms.
      {"a\x9b" "31m", "a\\x9b31m"},
      {"\xC2\x9B" "31m \xC2\x9D" "0;x \xC2\x80\xC2\x9F", "\\u009b31m \\u009d0;x \\u0080\\u009f"},
      // The bidirectional controls, at both ends of their two ranges.
      {"\xE2\x80\xAA" "a\xE2\x80\xAE" "b", "\\u202aa\\u202eb"},
      {"\xE2\x81\xA6\xE2\x81\xA9", "\\u2066\\u2069"},
      // Their neighbours show as they are.
      {"\xC2\xA0\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA", "\xC2\xA0\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA"},
      // Bytes that begin no valid sequence, or a cut or overlong one.
      {"\xFF\xC3", "\\xff\\xc3"},
      {"\xE2\x80", "\\xe2\\x80"},
      {"\xC0\xAF", "\\xc0\\xaf"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
  };
  for (const shown_case& c : cases) {
    EXPECT_EQ(shown_text(c.text), c.shown) << c.shown;
    // Shown text holds nothing more to escape.
    EXPECT_EQ(shown_text(c.shown), c.shown);
  }
}

// A character named in a message: quoted as it shows, with its code point.
TEST(shown_text, names_a_character_by_its_glyph_and_code_point) {
  EXPECT_EQ(cp437::shown_character(U'€'), "'€' (U+20AC)");
  EXPECT_EQ(cp437::shown_character(U'😀'), "'😀' (U+1F600)");
  EXPECT_EQ(cp437::shown_character(0x1B), "'\\e' (U+001B)");
  EXPECT_EQ(cp437::shown_character(0x202E), "'\\u202e' (U+202E)");
}

// Plain runs are measured eight bytes at a time: a byte to escape, or a
// UTF-8 character, is found at every place of such a word, and the printable
// bytes at the ends of the range (a blank, a tilde) are kept.
TEST(shown_text, finds_what_it_escapes_anywhere_in_a_long_plain_run) {
  const std::string plain = " ~abcdefghijklmnopqrstuvwxyz0123456789~ ";
  const struct {
    std::string byte;
    std::string shown;
  } odd[] = {{"\x1f", "\\x1f"}, {"\x7f", "\\x7f"}, {"\x80", "\\x80"}, {"\xC3\xA9", "\xC3\xA9"},
             {"\n", "\\n"}};
  for (const auto& o : odd) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      std::string text = plain.substr(0, at) + o.byte + plain.substr(at);
      EXPECT_EQ(shown_text(text), plain.substr(0, at) + o.shown + plain.substr(at)) << at;
    }
  }
}

}  // namespace
