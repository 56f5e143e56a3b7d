// Code page 437, the DOS screen's character set, shown on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The UTF-8 form of `bytes` read as code page 437; bytes below 128 stay.
std::string cp437_to_utf8(std::string_view bytes);

// The code page 437 bytes of UTF-8 text, for writing fixtures readably;
// every character must have a byte.
std::string utf8_to_cp437(std::string_view text);

}  // namespace testing_support
