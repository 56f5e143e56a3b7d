// Text that names a file or quotes a character, made safe to show on a
// terminal or in a log: the characters a terminal acts on instead of showing
// (and those that reorder what follows) are written as escapes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// `text` as a message may show it. Escaped are the C0 controls (\a \b \t \n
// \v \f \r \e, the others \xNN), DEL (\x7f), every byte that is not part of
// valid UTF-8 (\xNN, so a lone 0x9B, the 8-bit CSI, is \x9b), the UTF-8 forms
// of the C1 controls U+0080 to U+009F (\u009b) and the bidirectional
// embeddings, overrides and isolates U+202A to U+202E and U+2066 to U+2069
// (\u202e). Everything else, a backslash too, stands as it is, so plain
// text comes back byte for byte, and showing shown text again changes nothing.
// `text` as shown_text shows it, handed piece by piece to `put` with `out`,
// for a caller that keeps text in its own kind of string.
void put_shown_text(std::string_view text,
                    void (*put)(void* out, const char* bytes, std::size_t size), void* out);

// Inline, so that code which does not call it (the generators) holds none
// of std::string.
inline std::string shown_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  put_shown_text(
      text,
      [](void* out, const char* bytes, std::size_t size) {
        static_cast<std::string*>(out)->append(bytes, size);
      },
      &shown);
  return shown;
}

// A character as messages name it: itself quoted, escaped as shown_text
// escapes it, and its code point: "'€' (U+20AC)".
std::string shown_character(char32_t code_point);

}  // namespace cp437
