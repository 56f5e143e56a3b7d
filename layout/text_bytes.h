// The bytes that reading a layout file acts on instead of storing them.
#pragma once

#include <string_view>

namespace text_bytes {

inline constexpr char tab = 0x09;
inline constexpr char line_feed = 0x0A;
inline constexpr char carriage_return = 0x0D;  // dropped wherever it stands
inline constexpr char ctrl_z = 0x1A;           // ends the input

// All four: a drawing can never hold one of them in a cell.
inline constexpr std::string_view acting = "\x09\x0A\x0D\x1A";

}  // namespace text_bytes
