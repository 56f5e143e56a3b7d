// Characters written as a letter and a combining mark (as a keyboard, a
// paste or an NFD file may send "e" and U+0301) put together into the one
// character that code page 437 holds (é), as Unicode's canonical
// composition (NFC) does, for the characters of code page 437 only.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cp437 {

// One canonical composition: `base` followed by `mark` is `composed`. A
// singleton (a character that NFC always replaces, as the Angstrom sign by
// the letter Å) has `mark` 0.
struct composition {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

// Every composition whose result is a character of code page 437.
std::span<const composition> compositions();

// Whether `code_point` is a combining mark that some composition takes.
bool is_composing_mark(char32_t code_point);

// What `base` and `mark` make together, or 0 when they make nothing of
// code page 437.
char32_t compose(char32_t base, char32_t mark);

// `text` with each letter and the mark after it that compose put together,
// and each singleton replaced. A mark that composes with nothing before it
// stays where it is, for the caller to see that it has no form.
std::u32string composed(std::u32string_view text);

}  // namespace cp437
