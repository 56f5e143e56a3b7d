#include "layout/dos_text_input.h"

#include <cstring>

namespace {
constexpr char carriage_return = 0x0D;
constexpr char ctrl_z = 0x1A;

// How many of the `size` bytes at `bytes` are carriage returns before the
// first other byte. Whole words at a time, 32 bytes a step, since a run may
// be megabytes long; a step with any other byte in it is finished bytewise.
std::size_t leading_returns(const char* bytes, std::size_t size) {
  constexpr std::uint64_t returns = 0x0D0D0D0D0D0D0D0DULL;
  std::size_t count = 0;
  for (; count + 32 <= size; count += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes + count, sizeof words);
    if (((words[0] ^ returns) | (words[1] ^ returns) | (words[2] ^ returns) |
         (words[3] ^ returns)) != 0)
      break;
  }
  while (count < size && bytes[count] == carriage_return) ++count;
  return count;
}

}  // namespace

std::string_view dos_text_input::next_piece() {
  for (;;) {
    if (position_ == filled_ && !refill()) return {};
    if (buffer_[position_] == carriage_return) {
      // Most carriage returns stand alone, before a line feed.
      bool alone = position_ + 1 < filled_ && buffer_[position_ + 1] != carriage_return;
      if (alone && returns_in_a_row_ < carriage_return_limit) {
        ++position_;
        ++returns_in_a_row_;
      } else {
        skip_carriage_returns();
      }
      continue;
    }
    returns_in_a_row_ = 0;
    const char* start = buffer_ + position_;
    std::size_t available = filled_ - position_;
    const void* found = std::memchr(start, carriage_return, available);
    std::size_t length = found ? static_cast<const char*>(found) - start : available;
    position_ += length;
    return {start, length};
  }
}

void dos_text_input::skip_carriage_returns() {
  std::size_t run = leading_returns(buffer_ + position_, filled_ - position_);
  std::size_t room = carriage_return_limit - returns_in_a_row_;
  if (run <= room) {
    returns_in_a_row_ += run;
    position_ += run;
    return;
  }
  // The input ends at the first carriage return past the limit, as it would
  // at a Ctrl-Z there.
  filled_ = position_ + room;
  position_ = filled_;
  ended_ = true;
  too_many_returns_ = true;
  // A Ctrl-Z later in the block is never reached.
  ctrl_z_ = false;
}

bool dos_text_input::refill() {
  // Once ended, by Ctrl-Z, by the limit or by the source, nothing more is read.
  if (ended_) return false;
  buffer_offset_ += filled_;
  filled_ = source_.read(buffer_, returns_in_a_row_ > 0 ? sizeof buffer_ : small_block);
  position_ = 0;
  // A Ctrl-Z ends the text here and now, as the end of the file would.
  if (const void* found = std::memchr(buffer_, ctrl_z, filled_)) {
    filled_ = static_cast<const char*>(found) - buffer_;
    ended_ = true;
    ctrl_z_ = true;
  }
  if (filled_ == 0) ended_ = true;
  return filled_ != 0;
}
