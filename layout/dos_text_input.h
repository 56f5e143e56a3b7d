// Reads a byte source as DOS text: carriage returns vanish and Ctrl-Z ends
// the input, exactly as the physical end of the file does.
#pragma once

#include <cstddef>
#include <string_view>

#include "layout/byte_source.h"

class dos_text_input {
 public:
  explicit dos_text_input(byte_source& source) : source_(source) {}

  // The next piece of the text: bytes as they stand, with no carriage return
  // or Ctrl-Z among them. Empty once the input has ended. Handing out pieces
  // rather than bytes lets the loader run over them in a tight loop.
  std::string_view next_piece();

 private:
  // Reads the next block; false at the end of the input.
  bool refill();

  byte_source& source_;
  // A screen is about 2 KB, so one read usually takes the whole file, and a
  // huge file is never read further than the 25 rows need.
  char buffer_[4096];
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
};
