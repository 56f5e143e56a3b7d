#include "terminal/cp437_streams.h"

#include "charset/cp437.h"

namespace terminal {

namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char bell = 0x07;
constexpr unsigned char cancel = 0x18;      // CAN
constexpr unsigned char substitute = 0x1A;  // SUB

}  // namespace

bool escape_scanner::belongs_to_sequence(unsigned char byte) {
  if (state_ == state::ground) {
    if (byte != escape) return false;
    state_ = state::escape;
    return true;
  }
  if (state_ == state::control_string_escape) {
    if (byte == '\\') {  // ESC \ is the string terminator
      state_ = state::ground;
      return true;
    }
    state_ = state::escape;  // any other escape ends the string and begins anew
  }
  if (state_ == state::control_string) {
    if (byte == escape) {
      state_ = state::control_string_escape;
    } else if (byte == bell || byte == cancel || byte == substitute) {
      state_ = state::ground;
    }
    return true;  // a string holds any bytes, text of any character set too
  }
  // ESC, CSI and their intermediates: control bytes in them act as they
  // would anywhere, CAN and SUB cancel them, ESC begins a new one.
  if (byte == cancel || byte == substitute) {
    state_ = state::ground;
    return true;
  }
  if (byte == escape) {
    state_ = state::escape;
    return true;
  }
  if (cp437::is_control_byte(byte)) return true;
  if (byte >= 0x80) {
    state_ = state::ground;
    return false;
  }
  switch (state_) {
    case state::escape:
      if (byte == '[') {
        state_ = state::csi;
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = state::control_string;
      } else if (byte < 0x30) {
        state_ = state::escape_intermediate;
      } else {
        state_ = state::ground;
      }
      return true;
    case state::escape_intermediate:
      if (byte >= 0x30) state_ = state::ground;
      return true;
    case state::csi:
      if (byte >= 0x40) state_ = state::ground;  // the final byte
      return true;
    default:
      return true;
  }
}

void screen_translator::translate(std::string_view bytes, std::string& out) {
  // Each byte gives at most three; writing into room made once is what
  // keeps a large output fast.
  std::size_t start = out.size();
  out.resize(start + bytes.size() * 3);
  char* to = out.data() + start;
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (escapes_.belongs_to_sequence(byte) || byte < 0x80) {
      *to++ = c;
    } else {
      std::string_view glyph = cp437::glyph_utf8(byte);
      for (char g : glyph) *to++ = g;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void keyboard_translator::translate(std::string_view bytes, std::string& out) {
  for (char c : bytes) add(static_cast<unsigned char>(c), out);
}

void keyboard_translator::finish(std::string& out) { flush_pending(out); }

void keyboard_translator::flush_pending(std::string& out) {
  out.append(pending_, pending_length_);
  pending_length_ = 0;
}

void keyboard_translator::add(unsigned char byte, std::string& out) {
  if (pending_length_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      pending_[pending_length_++] = static_cast<char>(byte);
      if (pending_length_ < expected_length_) return;
      cp437::utf8_char typed = cp437::decode_utf8({pending_, pending_length_});
      if (typed.length == 0) {
        flush_pending(out);
        return;
      }
      pending_length_ = 0;
      int dos_byte = cp437::byte_for(typed.code_point);
      if (dos_byte >= 0x80) out += static_cast<char>(dos_byte);
      return;
    }
    flush_pending(out);
  }
  if (escapes_.belongs_to_sequence(byte) || byte < 0x80) {
    out += static_cast<char>(byte);
    return;
  }
  expected_length_ = cp437::utf8_length(byte);
  if (expected_length_ == 0) {
    out += static_cast<char>(byte);
    return;
  }
  pending_[0] = static_cast<char>(byte);
  pending_length_ = 1;
}

}  // namespace terminal
