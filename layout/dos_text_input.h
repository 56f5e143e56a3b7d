// Reads a byte source as DOS text: carriage returns vanish and Ctrl-Z ends
// the input, exactly as the physical end of the file does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "layout/byte_source.h"

// Carriage returns are the only bytes that fill no cell and end no row, so a
// file of nothing else would be read to its end, and a pipe that sends them
// without end would never be done with. A run of more than this many of them
// ends the input where the run goes past it. A drawing saved with long runs
// of them still loads; nothing is read more than this far past the last byte
// that counted.
inline constexpr std::size_t carriage_return_limit = 1024 * 1024;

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
  // at its Ctrl-Z, at the first carriage return past the limit, or after its
  // last byte.
  std::uint64_t end_offset() const { return buffer_offset_ + filled_; }
  bool ended_by_ctrl_z() const { return ctrl_z_; }
  // Whether a run of carriage returns longer than carriage_return_limit
  // ended the input.
  bool ended_by_carriage_returns() const { return too_many_returns_; }

 private:
  // Reads the next block; false at the end of the input.
  bool refill();
  // Steps over the carriage returns at the position, ending the input when
  // the run goes past the limit.
  void skip_carriage_returns();

  byte_source& source_;
  // A screen is about 2 KB, so the first read of a small block usually takes
  // the whole file, and a huge file is never read much further than the 25
  // rows need. While a run of carriage returns goes on, the blocks are as big
  // as the buffer, so that a long run costs few reads.
  static constexpr std::size_t small_block = 4096;
  char buffer_[64 * 1024];
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  // How many carriage returns in a row stand just before the position.
  std::size_t returns_in_a_row_ = 0;
  bool ended_ = false;
  bool ctrl_z_ = false;
  bool too_many_returns_ = false;
  // How many bytes the source delivered before the block in the buffer.
  std::uint64_t buffer_offset_ = 0;
};
