#include "terminal/cp437_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/cp437.h"

namespace {

using terminal::keyboard_translator;
using terminal::screen_translator;

std::string screen(const std::string& bytes) {
  screen_translator translator;
  std::string out;
  translator.translate(bytes, out);
  return out;
}

// `bytes` typed in one piece, the stream then ended.
std::string typed(const std::string& bytes) {
  keyboard_translator translator;
  std::string out;
  translator.translate(bytes, out);
  translator.finish(out);
  return out;
}

// The same translation with the stream cut at every place in turn: what
// comes out must not depend on where reads end.
template <class translator_type>
void expect_same_for_every_cut(const std::string& bytes, const std::string& whole) {
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    translator_type translator;
    std::string out;
    translator.translate(bytes.substr(0, cut), out);
    translator.translate(bytes.substr(cut), out);
    if constexpr (std::is_same_v<translator_type, keyboard_translator>) translator.finish(out);
    EXPECT_EQ(out, whole) << "cut after " << cut << " bytes";
  }
}

TEST(screen_translator, every_upper_byte_shows_its_dos_character) {
  std::string bytes, expected;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    bytes += static_cast<char>(byte);
    expected += cp437::glyph_utf8(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(screen(bytes), expected);
  EXPECT_EQ(screen("\xC9\xCD\xBB Name \x82"), "╔═╗ Name é");
}

TEST(screen_translator, control_bytes_and_ascii_pass_unchanged) {
  std::string bytes;
  for (int byte = 0; byte < 0x80; ++byte)
    if (byte != 0x1B) bytes += static_cast<char>(byte);
  EXPECT_EQ(screen(bytes), bytes);
}

TEST(screen_translator, escape_sequences_pass_unchanged_even_when_cut) {
  struct sequence_case {
    const char* what;
    std::string bytes;
    std::string shown;
  };
  const std::vector<sequence_case> cases = {
      {"cursor move, then text", "\x1B[12;40H\xC4\xB4", "\x1B[12;40H─┤"},
      {"private mode and colour", "\x1B[?25l\x1B[1;37;44m\xDB\x1B[0m", "\x1B[?25l\x1B[1;37;44m█\x1B[0m"},
      {"a title in UTF-8, ended by BEL", "\x1B]0;Caf\xC3\xA9\x07\x82", "\x1B]0;Caf\xC3\xA9\x07é"},
      {"a title ended by ESC \\", "\x1B]2;\xE9\x1B\\\xE9", "\x1B]2;\xE9\x1B\\Θ"},
      {"ESC with an intermediate", "\x1B(B\xB0", "\x1B(B░"},
      {"keypad mode", "\x1B=\x1B>\xB1", "\x1B=\x1B>▒"},
      {"control byte inside CSI", "\x1B[1\r;5H\xB2", "\x1B[1\r;5H▓"},
      {"CAN cancels the sequence", "\x1B[1\x18\xB3", "\x1B[1\x18│"},
      {"a byte that cannot stand in CSI ends it", "\x1B[1\xC9", "\x1B[1╔"},
      {"a new ESC begins again", "\x1B[\x1B[2J\xCD", "\x1B[\x1B[2J═"},
  };
  for (const sequence_case& c : cases) {
    EXPECT_EQ(screen(c.bytes), c.shown) << c.what;
    expect_same_for_every_cut<screen_translator>(c.bytes, c.shown);
  }
}

TEST(keyboard_translator, typed_characters_become_their_dos_bytes) {
  EXPECT_EQ(typed("Müller é ½ ß"), "M\x81ller \x82 \xAB \xE1");
  EXPECT_EQ(typed("╔═╗ ░▒▓"), "\xC9\xCD\xBB \xB0\xB1\xB2");
  EXPECT_EQ(typed("β"), "\xE1");  // a look-alike of sharp s
  expect_same_for_every_cut<keyboard_translator>("aé═😀b", "a\x82\xCD"
                                                         "b");
}

TEST(keyboard_translator, keys_and_escape_sequences_pass_unchanged) {
  // Up, F1, Delete, Enter, Backspace, Ctrl-C, Tab, Escape.
  const std::string keys = "\x1B[A\x1BOP\x1B[3~\r\x7F\x03\t\x1B";
  EXPECT_EQ(typed(keys), keys);
  expect_same_for_every_cut<keyboard_translator>(keys + "ä", keys + "\x84");
}

TEST(keyboard_translator, characters_without_a_dos_form_are_dropped) {
  EXPECT_EQ(typed("a€b😀c"), "abc");
  // Their glyphs are in code page 437, but the bytes are control keys: a
  // pasted arrow must not become Ctrl-Z, nor a note Enter.
  EXPECT_EQ(typed("→♪☺⌂"), "");
}

TEST(keyboard_translator, bytes_that_are_not_utf8_pass_unchanged) {
  EXPECT_EQ(typed("\xE9t\xE9"), "\xE9t\xE9");
  EXPECT_EQ(typed("\xC0\xAF"), "\xC0\xAF");  // an overlong slash
  EXPECT_EQ(typed("\xE2\x95"), "\xE2\x95");  // cut short at the end
  EXPECT_EQ(typed("\xE2\x95x"), "\xE2\x95x");
}

}  // namespace
