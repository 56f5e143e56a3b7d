#include "emit/string_literal.h"

#include <cstring>

#include "charset/cp437.h"

void literal_buffer::put(std::string_view text) {
  std::memcpy(bytes_ + size_, text.data(), text.size());
  size_ += text.size();
}

namespace {

// Bytes that a string literal of either language cannot hold as they stand:
// control characters, and with high_bytes::escaped everything above 0x7F.
bool needs_escape(unsigned char byte, high_bytes high) {
  return cp437::is_control_byte(byte) || (byte > 0x7F && high == high_bytes::escaped);
}

void put_decimal(literal_buffer& out, unsigned char byte) {
  if (byte >= 100) out.put(static_cast<char>('0' + byte / 100));
  if (byte >= 10) out.put(static_cast<char>('0' + byte / 10 % 10));
  out.put(static_cast<char>('0' + byte % 10));
}

}  // namespace

std::string_view raw_text(std::string_view text, high_bytes, literal_buffer&) { return text; }

std::string_view pascal_literal(std::string_view text, high_bytes high, literal_buffer& out) {
  out.clear();
  bool quoted = false;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (needs_escape(byte, high)) {
      if (quoted) out.put('\'');
      quoted = false;
      out.put('#');
      put_decimal(out, byte);
      continue;
    }
    if (!quoted) out.put('\'');
    quoted = true;
    if (c == '\'') out.put('\'');
    out.put(c);
  }
  if (quoted) out.put('\'');
  // An empty text still needs a constant; the writers never ask for one.
  if (text.empty()) out.put("''");
  return out.view();
}

std::string_view c_literal(std::string_view text, high_bytes high, literal_buffer& out) {
  out.clear();
  out.put('"');
  char previous = '\0';
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (needs_escape(byte, high)) {
      out.put('\\');
      out.put(static_cast<char>('0' + (byte >> 6)));
      out.put(static_cast<char>('0' + ((byte >> 3) & 7)));
      out.put(static_cast<char>('0' + (byte & 7)));
    } else if (c == '"' || c == '\\' || (c == '?' && previous == '?')) {
      // Trigraphs are replaced before escapes are read, so of "??=" it is
      // the second ? that must not be a plain ?.
      out.put('\\');
      out.put(c);
    } else {
      out.put(c);
    }
    previous = c;
  }
  out.put('"');
  return out.view();
}
