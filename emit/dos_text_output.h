// Writes DOS text to a byte sink: every line feed goes out as CR LF (or, when
// asked, stays a bare line feed), and templates take %d and %s only. Arguments are never read as templates, so a
// '%' in a name or in screen text is written as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "emit/byte_sink.h"

// One value for a %d or a %s of a template.
class template_arg {
 public:
  template_arg(int number) : number_(number) {}
  template_arg(std::string_view text) : text_(text), is_text_(true) {}
  template_arg(const char* text) : template_arg(std::string_view(text)) {}

  int number() const { return number_; }
  std::string_view text() const { return text_; }
  bool is_text() const { return is_text_; }

 private:
  int number_ = 0;
  std::string_view text_;
  bool is_text_ = false;
};

// How the output ends its lines.
enum class line_ends { crlf, lf };

class dos_text_output {
 public:
  explicit dos_text_output(byte_sink& sink, line_ends ends = line_ends::crlf)
      : sink_(sink), crlf_(ends == line_ends::crlf) {}
  dos_text_output(const dos_text_output&) = delete;
  dos_text_output& operator=(const dos_text_output&) = delete;

  // Writes `text` byte for byte, but for its line ends.
  void put(std::string_view text);
  // Writes `number` in plain decimal. Columns, rows and widths, one or two
  // digits, are written here, inline.
  void put_number(int number) {
    if (number >= 0 && number < 100 && sizeof buffer_ - used_ >= 2) {
      if (number >= 10) buffer_[used_++] = static_cast<char>('0' + number / 10);
      buffer_[used_++] = static_cast<char>('0' + number % 10);
    } else {
      put_long_number(number);
    }
  }
  // Writes `pattern`, each %d and %s replaced by the next of `args` in turn.
  void format(const char* pattern, std::initializer_list<template_arg> args);

  // Hands everything buffered to the sink; false once any write has failed.
  bool flush();
  // False once any write has failed.
  bool ok() const { return ok_; }

 private:
  // Copies `run`, which holds no line feed, into the buffer. Most runs fit
  // in what is left of it, so that case is handled here, inline.
  void put_run(std::string_view run) {
    // An empty view may hold no pointer at all, which memcpy must not get.
    if (run.empty()) return;
    if (run.size() <= sizeof buffer_ - used_) {
      std::memcpy(buffer_ + used_, run.data(), run.size());
      used_ += run.size();
    } else {
      put_long_run(run);
    }
  }
  // The rest of put_run: fills the buffer and flushes it as often as needed.
  void put_long_run(std::string_view run);
  // The rest of put_number.
  void put_long_number(int number);

  // A template split into pieces: literal bytes, their line ends already as
  // this output writes them, each followed by a placeholder or by none.
  // Split once and kept, a template costs a copy of each piece per use.
  struct template_pieces {
    static constexpr std::size_t max_pieces = 16;
    static constexpr std::size_t longest_piece = 32;  // each is copied as a block of this size
    static constexpr std::size_t room = 256;           // for the literal bytes of all pieces
    struct piece {
      std::uint16_t offset;  // in bytes
      std::uint8_t length;
      char placeholder;  // 'd', 's', or '\0' for none
    };
    const char* pattern = nullptr;  // the template kept here, if any
    std::size_t count = 0;
    piece pieces[max_pieces];
    char bytes[room + longest_piece];  // padded, so that any piece's block lies within
    char text[128];  // the template as split, which tells a changed one at the same address
  };
  // Splits the template from `from` on into `into`, as far as it holds;
  // returns where it stopped (at the end mark when it holds all).
  const char* split_template(const char* from, template_pieces& into) const;
  // The kept pieces of `pattern`, splitting and keeping them when they are
  // not kept yet; null for a template too long to keep.
  const template_pieces* kept_pieces(const char* pattern);
  // Writes `pieces`, the placeholders taking the arguments from `arg` on.
  void put_pieces(const template_pieces& pieces, const template_arg*& arg, const template_arg* end);

  byte_sink& sink_;
  bool crlf_;
  bool ok_ = true;
  std::size_t used_ = 0;
  // The templates last used: a run uses a handful, each many times.
  template_pieces kept_[4];
  std::size_t next_kept_ = 0;
  // Large enough for the whole of a generated file in all but freak cases,
  // so a run normally writes its output with a single call.
  char buffer_[64 * 1024];
};
