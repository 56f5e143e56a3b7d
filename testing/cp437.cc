#include "testing/cp437.h"

#include "charset/cp437.h"

namespace testing_support {

std::string cp437_to_utf8(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    unsigned char code = static_cast<unsigned char>(byte);
    if (code < 128) {
      text += byte;
    } else {
      text += cp437::glyph_utf8(code);
    }
  }
  return text;
}

}  // namespace testing_support
