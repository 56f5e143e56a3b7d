#include "testing/cp437.h"

#include <array>
#include <iconv.h>
#include <stdexcept>

namespace testing_support {

namespace {

using utf8_table = std::array<std::string, 128>;

// The UTF-8 text of each byte from 128 to 255, from the C library's table.
utf8_table make_table() {
  iconv_t converter = ::iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no IBM437 in iconv");
  utf8_table table;
  for (int byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8];
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    if (::iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1))
      throw std::runtime_error("iconv cannot convert a byte of IBM437");
    table[byte - 128].assign(out, out_at);
  }
  ::iconv_close(converter);
  return table;
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes) {
  static const utf8_table table = make_table();
  std::string text;
  for (char byte : bytes) {
    unsigned char code = static_cast<unsigned char>(byte);
    if (code < 128) {
      text += byte;
    } else {
      text += table[code - 128];
    }
  }
  return text;
}

}  // namespace testing_support
