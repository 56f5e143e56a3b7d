// Screens drawn in a UTF-8 editor, turned into the code page 437 bytes that
// the loader reads: each character one byte, so one cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cp437 {

// Where the first multi-byte sequence of `bytes` begins (a byte-order mark
// is one), when they are valid UTF-8 and hold one; npos otherwise. With
// `cut`, `bytes` are only the start of the text, as far as a read limit let
// it be read: a sequence that the limit cuts short at their end is left out,
// neither counted nor taken against them.
std::size_t first_utf8_sequence(std::string_view bytes, bool cut = false);

// True when first_utf8_sequence finds one: text that a UTF-8 editor saved,
// which as code page 437 would take two or three cells for each such
// character.
bool is_utf8_text(std::string_view bytes, bool cut = false);

// How many characters of the UTF-8 `text` begin before the one that holds
// its byte `at` (before `at` itself when `at` is the end of `text`): the
// column of that byte, less one, as an editor counts UTF-8 text. A byte that
// is no part of a valid sequence counts one, as it takes one place there.
std::size_t utf8_characters_before(std::string_view text, std::size_t at);

// The byte-order mark that may stand at the start of a UTF-8 file.
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

struct utf8_conversion {
  enum class problem {
    none,
    invalid,   // the bytes at `at` are not valid UTF-8
    no_glyph,  // `code_point` has no code page 437 form
    reserved,  // `code_point` is the glyph of a byte the text reading acts on
  };
  std::string bytes;  // code page 437, as far as the conversion went
  problem failed = problem::none;
  std::size_t at = 0;        // where in the UTF-8 text the problem stands
  char32_t code_point = 0;   // the character there (no_glyph, reserved)
  unsigned char byte = 0;    // the byte whose glyph it is (reserved)
};

// Turns the UTF-8 `text` into code page 437, dropping a byte-order mark at
// its start, and stops at the first problem. Characters below U+0080 are
// their own bytes; a character whose code page 437 byte the text cannot hold
// as a character (`can_hold` says no: the glyph of a tab or a line feed, say)
// is a problem, since that byte would be read as what it does rather than as
// what it shows. When `origins` is given, it receives for each byte made the
// offset in `text` of the character it was made from.
utf8_conversion from_utf8(std::string_view text, bool (*can_hold)(unsigned char byte),
                          std::vector<std::size_t>* origins = nullptr);

// Every place of the UTF-8 `text` where from_utf8 would stop, not only the
// first, in order; each with `at`, `code_point` and `byte` as from_utf8 sets
// them and no `bytes`. A byte-order mark at the start is no problem, one
// anywhere else is a character with no code page 437 form; after bytes that
// are not valid UTF-8 the search goes on at the next byte.
std::vector<utf8_conversion> utf8_problems(std::string_view text,
                                           bool (*can_hold)(unsigned char byte));

}  // namespace cp437
