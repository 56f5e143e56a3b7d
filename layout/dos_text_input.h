// Reads a byte source as DOS text: carriage returns vanish and Ctrl-Z ends
// the input, exactly as the physical end of the file does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "layout/byte_source.h"

class dos_text_input {
 public:
  explicit dos_text_input(byte_source& source) : source_(source) {}

  // The next piece of the text: bytes as they stand, with no carriage return
  // or Ctrl-Z among them. Empty once the input has ended. Handing out pieces
  // rather than bytes lets the loader run over them in a tight loop.
  std::string_view next_piece();

  // Where `piece`, handed out by the last next_piece(), starts in the
  // source: the number of bytes the source delivered before it, carriage
  // returns and all.
  std::uint64_t offset_of(std::string_view piece) const {
    return buffer_offset_ + static_cast<std::uint64_t>(piece.data() - buffer_);
  }
  // Once next_piece() has returned an empty piece: where the input ended,
  // at its Ctrl-Z or after its last byte.
  std::uint64_t end_offset() const { return buffer_offset_ + filled_; }
  bool ended_by_ctrl_z() const { return ctrl_z_; }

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
  bool ctrl_z_ = false;
  // How many bytes the source delivered before the block in the buffer.
  std::uint64_t buffer_offset_ = 0;
};
