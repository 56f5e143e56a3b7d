#include "charset/utf8_input.h"

#include "charset/cp437.h"

namespace cp437 {

namespace {
constexpr std::string_view byte_order_mark = utf8_byte_order_mark;
}  // namespace

std::size_t utf8_characters_before(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++count) {
    std::size_t length = 1;
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      std::size_t decoded = decode_utf8(text.substr(i)).length;
      if (decoded != 0) length = decoded;
    }
    // `at` within this character: it is the character's column.
    if (i + length > at) break;
    i += length;
  }
  return count;
}

std::size_t first_utf8_sequence(std::string_view bytes, bool cut) {
  if (cut) bytes.remove_suffix(cut_utf8_tail(bytes));
  std::size_t first = std::string_view::npos;
  for (std::size_t i = 0; i < bytes.size();) {
    // ASCII, most of any drawing, needs no decoding.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    utf8_char c = decode_utf8(bytes.substr(i));
    if (c.length == 0) return std::string_view::npos;
    if (first == std::string_view::npos) first = i;
    i += c.length;
  }
  return first;
}

bool is_utf8_text(std::string_view bytes, bool cut) {
  return first_utf8_sequence(bytes, cut) != std::string_view::npos;
}

utf8_conversion from_utf8(std::string_view text, bool (*can_hold)(unsigned char byte),
                          std::vector<std::size_t>* origins) {
  utf8_conversion result;
  std::size_t at = text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
  result.bytes.reserve(text.size() - at);
  while (at < text.size()) {
    utf8_char c = decode_utf8(text.substr(at));
    result.at = at;
    if (c.length == 0) {
      result.failed = utf8_conversion::problem::invalid;
      result.code_point = 0;
      return result;
    }
    int byte = byte_for(c.code_point);
    result.code_point = c.code_point;
    if (byte < 0) {
      result.failed = utf8_conversion::problem::no_glyph;
      return result;
    }
    if (c.length > 1 && !can_hold(static_cast<unsigned char>(byte))) {
      result.failed = utf8_conversion::problem::reserved;
      result.byte = static_cast<unsigned char>(byte);
      return result;
    }
    result.bytes += static_cast<char>(byte);
    if (origins != nullptr) origins->push_back(at);
    at += c.length;
  }
  result.at = at;
  result.code_point = 0;
  return result;
}

}  // namespace cp437
