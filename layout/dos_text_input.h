// Reads a byte source as DOS text: carriage returns vanish and Ctrl-Z ends
// the input, exactly as the physical end of the file does.
#pragma once

#include <cstddef>

#include "layout/byte_source.h"

class dos_text_input {
 public:
  static constexpr int end_of_input = -1;

  explicit dos_text_input(byte_source& source) : source_(source) {}

  // The next byte of the text as 0 to 255, or end_of_input.
  int next();

 private:
  bool refill();

  byte_source& source_;
  // A screen is about 2 KB, so one read usually takes the whole file, and a
  // huge file is never read further than the 25 rows need.
  char buffer_[4096];
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
};
