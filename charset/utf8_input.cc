/*
 * Tells UTF-8 text from other bytes and turns it into code page 437. The conversion and the list
 * of problems both skip a leading byte-order mark and judge each character through turn, so they
 * agree on what a problem is; one stops there, the other goes on. A decoded length of 0 means
 * invalid bytes, which each loop must handle itself, since adding 0 would never advance.
 */
#include "charset/utf8_input.h"

#include "charset/cp437.h"

namespace cp437 {

namespace {
constexpr std::string_view byte_order_mark = utf8_byte_order_mark;
}  // namespace

std::size_t utf8_characters_before(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  // Breaking out skips ++count, so the character holding `at` is not counted: in "aé" with `at` 2,
  // the walk stops at offset 1 with count 1.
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
  // Must come before the scan, where a sequence cut short would decode as invalid and reject the
  // whole text.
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
    // Keeps scanning after the first find, as an invalid byte further on still makes the answer
    // npos.
    if (first == std::string_view::npos) first = i;
    i += c.length;
  }
  return first;
}

bool is_utf8_text(std::string_view bytes, bool cut) {
  return first_utf8_sequence(bytes, cut) != std::string_view::npos;
}

namespace {

// How the character at `at` of `text` turns into code page 437: `failed` and,
// when that is none, `byte`; `length` is the bytes it takes (0: not valid).
struct turned_char {
  utf8_conversion::problem failed = utf8_conversion::problem::none;
  std::size_t length = 0;
  char32_t code_point = 0;
  unsigned char byte = 0;
};

turned_char turn(std::string_view text, std::size_t at, bool (*can_hold)(unsigned char byte)) {
  using problem = utf8_conversion::problem;
  utf8_char c = decode_utf8(text.substr(at));
  if (c.length == 0) return {problem::invalid};
  int byte = byte_for(c.code_point);
  if (byte < 0) return {problem::no_glyph, c.length, c.code_point};
  auto made = static_cast<unsigned char>(byte);
  // Only multi-byte characters are asked about: a tab itself passes as 0x09, while U+25CB, whose
  // byte is also 0x09, is reserved if `can_hold` refuses it.
  if (c.length > 1 && !can_hold(made)) return {problem::reserved, c.length, c.code_point, made};
  return {problem::none, c.length, c.code_point, made};
}

std::size_t past_byte_order_mark(std::string_view text) {
  return text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
}

}  // namespace

utf8_conversion from_utf8(std::string_view text, bool (*can_hold)(unsigned char byte),
                          std::vector<std::size_t>* origins) {
  utf8_conversion result;
  std::size_t at = past_byte_order_mark(text);
  result.bytes.reserve(text.size() - at);
  while (at < text.size()) {
    turned_char c = turn(text, at, can_hold);
    result.at = at;
    result.code_point = c.code_point;
    if (c.failed != utf8_conversion::problem::none) {
      result.failed = c.failed;
      result.byte = c.byte;
      return result;
    }
    result.bytes += static_cast<char>(c.byte);
    // Appended without clearing, so origins[i] matches bytes[i] only if the vector came in empty.
    if (origins != nullptr) origins->push_back(at);
    at += c.length;
  }
  result.at = at;
  // Clears what the last converted character left here.
  result.code_point = 0;
  return result;
}

std::vector<utf8_conversion> utf8_problems(std::string_view text,
                                           bool (*can_hold)(unsigned char byte)) {
  std::vector<utf8_conversion> problems;
  for (std::size_t at = past_byte_order_mark(text); at < text.size();) {
    turned_char c = turn(text, at, can_hold);
    if (c.failed != utf8_conversion::problem::none) {
      utf8_conversion found;
      found.failed = c.failed;
      found.at = at;
      found.code_point = c.code_point;
      found.byte = c.byte;
      problems.push_back(found);
    }
    // Invalid bytes are stepped over singly, each giving its own entry.
    at += c.length == 0 ? 1 : c.length;
  }
  return problems;
}

}  // namespace cp437
