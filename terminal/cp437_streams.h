// The two byte streams between a program written for a DOS console and a
// UTF-8 terminal: what the program writes (code page 437) and what the user
// types (UTF-8). Both keep escape sequences and control bytes as they are,
// and both carry their state from one read to the next, so a character or an
// escape sequence cut in two by a read comes out whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

// Follows the escape sequences in a byte stream the way a terminal parses
// them (ESC, CSI, OSC and the other control strings), one byte at a time.
class escape_scanner {
 public:
  // Whether `byte` belongs to an escape sequence (its ESC included). A byte
  // that cannot stand in the sequence under way ends it and is not part of it.
  bool belongs_to_sequence(unsigned char byte);

 private:
  enum class state { ground, escape, escape_intermediate, csi, control_string, control_string_escape };
  state state_ = state::ground;
};

// What a program writes, turned into what a UTF-8 terminal must get to show
// it as a DOS console would: every byte from 0x80 up outside an escape
// sequence becomes the UTF-8 form of its code page 437 character; escape
// sequences, control bytes and ASCII pass unchanged.
class screen_translator {
 public:
  // Appends the translation of `bytes` to `out`.
  void translate(std::string_view bytes, std::string& out);

 private:
  escape_scanner escapes_;
};

// What the user types on a UTF-8 terminal, turned into what a DOS program
// would get from its keyboard: every character outside an escape sequence
// that has a printable form in code page 437 (0x80 to 0xFF) becomes that
// byte. ASCII, keys and escape sequences pass unchanged. A character without
// such a form is dropped: a DOS keyboard cannot type it, and the bytes whose
// glyph it is (0x01 to 0x1F, 0x7F) act as control keys, not as text. Bytes
// that are not UTF-8 pass unchanged.
class keyboard_translator {
 public:
  // Appends the translation of `bytes` to `out`. A character cut off at the
  // end waits for the rest in the next call.
  void translate(std::string_view bytes, std::string& out);
  // Ends the stream: a character still waiting for its rest passes unchanged.
  void finish(std::string& out);

 private:
  void add(unsigned char byte, std::string& out);
  void flush_pending(std::string& out);

  escape_scanner escapes_;
  char pending_[4] = {};
  std::size_t pending_length_ = 0;
  std::size_t expected_length_ = 0;
};

}  // namespace terminal
