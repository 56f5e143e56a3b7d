#include "emit/dos_text_output.h"

#include <algorithm>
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
  for (;;) {
    std::size_t line_end = text.find('\n');
    put_run(text.substr(0, line_end));
    if (line_end == std::string_view::npos) return;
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

// Where the next %d or %s of `rest` stands, or npos; any other '%' is text.
std::size_t find_placeholder(std::string_view rest) {
  for (std::size_t at = rest.find('%'); at != std::string_view::npos; at = rest.find('%', at + 1)) {
    if (at + 1 < rest.size() && (rest[at + 1] == 'd' || rest[at + 1] == 's')) return at;
  }
  return std::string_view::npos;
}

}  // namespace

void dos_text_output::format(const char* pattern, std::initializer_list<template_arg> args) {
  const template_arg* arg = args.begin();
  std::string_view rest(pattern);
  for (;;) {
    std::size_t at = find_placeholder(rest);
    put(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    // The templates are fixed in the program; a mismatch is a bug in it.
    bool text = rest[at + 1] == 's';
    if (arg == args.end() || arg->is_text() != text) std::abort();
    if (text) {
      put(arg->text());
    } else {
      put_number(arg->number());
    }
    ++arg;
    rest.remove_prefix(at + 2);
  }
}

bool dos_text_output::flush() {
  if (used_ != 0 && ok_) ok_ = sink_.write(buffer_, used_);
  used_ = 0;
  return ok_;
}
