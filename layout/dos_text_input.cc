#include "layout/dos_text_input.h"

#include <cstring>

namespace {
constexpr char carriage_return = 0x0D;
constexpr char ctrl_z = 0x1A;
}  // namespace

std::string_view dos_text_input::next_piece() {
  for (;;) {
    if (position_ == filled_ && !refill()) return {};
    const char* start = buffer_ + position_;
    std::size_t available = filled_ - position_;
    const void* found = std::memchr(start, carriage_return, available);
    std::size_t length = found ? static_cast<const char*>(found) - start : available;
    // Step over the carriage return too; it never reaches the caller.
    position_ += found ? length + 1 : length;
    if (length != 0) return {start, length};
  }
}

bool dos_text_input::refill() {
  // Once ended, by Ctrl-Z or by the source, nothing more is read.
  if (ended_) return false;
  buffer_offset_ += filled_;
  filled_ = source_.read(buffer_, sizeof buffer_);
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
