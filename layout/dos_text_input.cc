#include "layout/dos_text_input.h"

namespace {
constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char ctrl_z = 0x1A;
}  // namespace

int dos_text_input::next() {
  while (!ended_) {
    if (position_ == filled_ && !refill()) break;
    unsigned char byte = static_cast<unsigned char>(buffer_[position_++]);
    if (byte == carriage_return) continue;
    if (byte == ctrl_z) break;
    return byte;
  }
  ended_ = true;
  return end_of_input;
}

bool dos_text_input::refill() {
  filled_ = source_.read(buffer_, sizeof buffer_);
  position_ = 0;
  return filled_ != 0;
}
