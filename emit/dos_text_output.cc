#include "emit/dos_text_output.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

void dos_text_output::put_number(int number) {
  if (sizeof buffer_ - used_ < 11) flush();
  char* out = buffer_ + used_;
  if (number >= 0 && number < 100) {
    // Columns, rows and widths: one or two digits, written directly.
    if (number >= 10) *out++ = static_cast<char>('0' + number / 10);
    *out++ = static_cast<char>('0' + number % 10);
    used_ = static_cast<std::size_t>(out - buffer_);
    return;
  }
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

namespace {

// The bits that mark the bytes of `word` equal to `byte`: the lowest marked
// byte is the first such byte (bytes above it may be marked falsely).
std::uint64_t bytes_equal_to(std::uint64_t word, char byte) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  std::uint64_t x = word ^ (ones * static_cast<unsigned char>(byte));
  return (x - ones) & ~x & (ones << 7);
}

}  // namespace

void dos_text_output::format(const char* pattern, std::initializer_list<template_arg> args) {
  const template_arg* arg = args.begin();
  const char* at = pattern;
  const char* const last = pattern + std::strlen(pattern);
  // One pass over the template, copying as it reads: its runs are mostly a
  // few bytes long, too short for a search and a copy of their own. Bytes
  // go eight at a time up to the next '%' or line feed.
  while (at < last) {
    if (sizeof buffer_ - used_ < 16) flush();
    // Room for the bytes up to `stop`, each of which may become two, and
    // for the whole word that the last copy stores.
    std::size_t room = (sizeof buffer_ - used_ - 8) / 2;
    const char* stop = static_cast<std::size_t>(last - at) <= room ? last : at + room;
    char* out = buffer_ + used_;
    bool placeholder = false;
    while (at < stop && !placeholder) {
      if (std::endian::native == std::endian::little && stop - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        std::memcpy(out, &word, sizeof word);
        std::uint64_t marks = bytes_equal_to(word, '%') | bytes_equal_to(word, '\n');
        int plain = marks == 0 ? 8 : std::countr_zero(marks) / 8;
        out += plain;
        at += plain;
        if (plain == 8) continue;
      } else if (*at != '%' && *at != '\n') {
        *out++ = *at++;
        continue;
      }
      if (*at == '\n') {
        if (crlf_) *out++ = '\r';
        *out++ = '\n';
        ++at;
      } else if (at[1] == 'd' || at[1] == 's') {
        // The templates are fixed in the program; a mismatch is a bug in it.
        bool text = at[1] == 's';
        if (arg == args.end() || arg->is_text() != text) std::abort();
        used_ = static_cast<std::size_t>(out - buffer_);
        if (text) {
          put(arg->text());
        } else {
          put_number(arg->number());
        }
        out = buffer_ + used_;
        ++arg;
        at += 2;
        // The argument took room: it is measured again.
        placeholder = true;
      } else {
        // Any other '%' is text.
        *out++ = *at++;
      }
    }
    used_ = static_cast<std::size_t>(out - buffer_);
  }
}

bool dos_text_output::flush() {
  if (used_ != 0 && ok_) ok_ = sink_.write(buffer_, used_);
  used_ = 0;
  return ok_;
}
