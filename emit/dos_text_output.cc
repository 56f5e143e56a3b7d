#include "emit/dos_text_output.h"

#include <cstdlib>

void dos_text_output::put_byte(char byte) {
  // Two free places keep a CR LF pair in one buffer.
  if (sizeof buffer_ - used_ < 2) flush();
  if (byte == '\n') buffer_[used_++] = '\r';
  buffer_[used_++] = byte;
}

void dos_text_output::put(std::string_view text) {
  for (char byte : text) put_byte(byte);
}

void dos_text_output::put_number(int number) {
  char digits[12];
  int count = 0;
  // Work on the negative side so that the most negative int needs no
  // special case.
  int rest = number < 0 ? number : -number;
  do {
    digits[count++] = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (number < 0) put_byte('-');
  while (count > 0) put_byte(digits[--count]);
}

void dos_text_output::format(const char* pattern, std::initializer_list<template_arg> args) {
  const template_arg* arg = args.begin();
  for (const char* p = pattern; *p != '\0'; ++p) {
    bool placeholder = p[0] == '%' && (p[1] == 'd' || p[1] == 's');
    if (!placeholder) {
      put_byte(*p);
      continue;
    }
    // The templates are fixed in the program; a mismatch is a bug in it.
    if (arg == args.end() || arg->is_text() != (p[1] == 's')) std::abort();
    if (arg->is_text()) {
      put(arg->text());
    } else {
      put_number(arg->number());
    }
    ++arg;
    ++p;
  }
}

bool dos_text_output::flush() {
  if (used_ != 0 && ok_) ok_ = sink_.write(buffer_, used_);
  used_ = 0;
  return ok_;
}
