#include "emit/dos_text_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

void dos_text_output::put_long_run(std::string_view run) {
  while (!run.empty()) {
    if (used_ == sizeof buffer_) flush();
    std::size_t count = std::min(run.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, run.data(), count);
    used_ += count;
    run.remove_prefix(count);
  }
}

void dos_text_output::put(std::string_view text) {
  while (!text.empty()) {
    // Searched and cut by hand: substr() would bring in the exception it
    // may throw, and with it the C++ runtime's exception machinery.
    const void* found = std::memchr(text.data(), '\n', text.size());
    if (found == nullptr) {
      put_run(text);
      return;
    }
    std::size_t line_end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    put_run({text.data(), line_end});
    // Each branch a constant, so that the copy is two stores or one.
    if (crlf_) {
      put_run("\r\n");
    } else {
      put_run("\n");
    }
    text.remove_prefix(line_end + 1);
  }
}

void dos_text_output::put_long_number(int number) {
  char digits[12];
  char* first = digits + sizeof digits;
  // Work on the negative side so that the most negative int needs no
  // special case.
  int rest = number < 0 ? number : -number;
  do {
    *--first = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (number < 0) *--first = '-';
  put_run(std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}

const char* dos_text_output::split_template(const char* from, template_pieces& into) const {
  into.count = 0;
  std::size_t used = 0;
  std::size_t start = 0;  // where the open piece's bytes start
  auto close = [&](char placeholder) {
    into.pieces[into.count++] = {static_cast<std::uint16_t>(start),
                                 static_cast<std::uint8_t>(used - start), placeholder};
    start = used;
  };
  const char* at = from;
  // Each turn closes at most one piece, and the last one is closed after.
  while (into.count + 1 < template_pieces::max_pieces) {
    char byte = *at;
    if (byte == '\0') break;
    // %d and %s take an argument; any other '%' is text.
    if (byte == '%' && (at[1] == 'd' || at[1] == 's')) {
      close(at[1]);
      at += 2;
      continue;
    }
    std::size_t size = byte == '\n' && crlf_ ? 2 : 1;
    if (used + size > template_pieces::room) break;
    if (used + size - start > template_pieces::longest_piece) {
      close('\0');
      continue;
    }
    if (size == 2) into.bytes[used++] = '\r';
    into.bytes[used++] = byte;
    ++at;
  }
  close('\0');
  return at;
}

const dos_text_output::template_pieces* dos_text_output::kept_pieces(const char* pattern) {
  for (const template_pieces& kept : kept_) {
    if (kept.pattern == pattern && std::strcmp(kept.text, pattern) == 0) return &kept;
  }
  std::size_t length = std::strlen(pattern);
  template_pieces& slot = kept_[next_kept_++ % std::size(kept_)];
  slot.pattern = nullptr;
  if (length >= sizeof slot.text || *split_template(pattern, slot) != '\0') return nullptr;
  std::memcpy(slot.text, pattern, length + 1);
  slot.pattern = pattern;
  return &slot;
}

void dos_text_output::put_pieces(const template_pieces& pieces, const template_arg*& arg,
                                 const template_arg* end) {
  for (std::size_t i = 0; i < pieces.count; ++i) {
    const template_pieces::piece& piece = pieces.pieces[i];
    // A whole block, of which only the piece's bytes count: one fixed-size
    // copy costs less than a copy of the exact size.
    if (sizeof buffer_ - used_ < template_pieces::longest_piece) flush();
    std::memcpy(buffer_ + used_, pieces.bytes + piece.offset, template_pieces::longest_piece);
    used_ += piece.length;
    if (piece.placeholder == '\0') continue;
    // The templates are fixed in the program; a mismatch is a bug in it.
    bool text = piece.placeholder == 's';
    if (arg == end || arg->is_text() != text) std::abort();
    if (text) {
      put(arg->text());
    } else {
      put_number(arg->number());
    }
    ++arg;
  }
}

void dos_text_output::format(const char* pattern, std::initializer_list<template_arg> args) {
  const template_arg* arg = args.begin();
  if (const template_pieces* kept = kept_pieces(pattern)) {
    put_pieces(*kept, arg, args.end());
    return;
  }
  // Too long to keep: split and written a part at a time.
  template_pieces part;
  for (const char* rest = pattern; *rest != '\0';) {
    rest = split_template(rest, part);
    put_pieces(part, arg, args.end());
  }
}

bool dos_text_output::flush() {
  if (used_ != 0 && ok_) ok_ = sink_.write(buffer_, used_);
  used_ = 0;
  return ok_;
}
