#include "charset/shown_text.h"

#include <cstdio>

#include "charset/cp437.h"

#include <cstdint>
#include <cstring>

namespace cp437 {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// Where shown text goes, a piece at a time.
struct shown_out {
  void (*put)(void* out, const char* bytes, std::size_t size);
  void* out;
  void operator()(std::string_view piece) const { put(out, piece.data(), piece.size()); }
};

void append_byte_escape(const shown_out& out, unsigned char byte) {
  const char escape[] = {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 15]};
  out({escape, sizeof escape});
}

// The short escape of a C0 control or DEL, as C writes it where it has one.
void append_control(const shown_out& out, unsigned char byte) {
  static constexpr char letters[] = "abtnvfr";  // 0x07 to 0x0D
  if (byte >= 0x07 && byte <= 0x0D) {
    const char escape[] = {'\\', letters[byte - 0x07]};
    out({escape, sizeof escape});
  } else if (byte == 0x1B) {
    out("\\e");
  } else {
    append_byte_escape(out, byte);
  }
}

// Whether a terminal acts on `code_point` or lets it reorder the text.
bool is_hidden_code_point(char32_t code_point) {
  return (code_point >= 0x80 && code_point <= 0x9F) ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

void append_code_point_escape(const shown_out& out, char32_t code_point) {
  char escape[6] = {'\\', 'u'};
  for (int digit = 0; digit < 4; ++digit) {
    escape[2 + digit] = hex_digits[(code_point >> (12 - 4 * digit)) & 15];
  }
  out({escape, sizeof escape});
}

// Whether the eight bytes at `bytes` are all printable ASCII (0x20 to 0x7E),
// which shown text keeps as they are.
bool all_plain(const char* bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = ones << 7;
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  std::uint64_t dels = word ^ (ones * 0x7F);
  std::uint64_t high = word & highs;                           // 0x80 and above
  std::uint64_t low = (word - ones * 0x20) & ~word & highs;    // below 0x20
  std::uint64_t del = (dels - ones) & ~dels & highs;           // 0x7F
  return (high | low | del) == 0;
}

}  // namespace

void put_shown_text(std::string_view text,
                    void (*put)(void* out, const char* bytes, std::size_t size), void* out) {
  shown_out shown{put, out};
  // The text is cut by hand, not with substr(), so that this stays free of
  // the C++ runtime's exceptions (the generators show their file names).
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (is_control_byte(byte)) {
      append_control(shown, byte);
      ++i;
      continue;
    }
    if (byte < 0x80) {
      // The plain run that starts here goes in whole, not byte by byte,
      // and is measured eight bytes at a time while they are all plain.
      std::size_t end = i + 1;
      while (end + 8 <= text.size() && all_plain(text.data() + end)) end += 8;
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 &&
             !is_control_byte(static_cast<unsigned char>(text[end])))
        ++end;
      shown({text.data() + i, end - i});
      i = end;
      continue;
    }
    utf8_char character = decode_utf8({text.data() + i, text.size() - i});
    if (character.length == 0) {
      append_byte_escape(shown, byte);
      ++i;
    } else {
      if (is_hidden_code_point(character.code_point)) {
        append_code_point_escape(shown, character.code_point);
      } else {
        shown({text.data() + i, character.length});
      }
      i += character.length;
    }
  }
}

std::string shown_character(char32_t code_point) {
  std::string utf8;
  append_utf8(utf8, code_point);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  // Appended piece by piece: "'" + a temporary trips GCC 12's -Wrestrict.
  std::string shown = "'";
  shown.append(shown_text(utf8)).append("' (").append(name).append(")");
  return shown;
}

}  // namespace cp437
