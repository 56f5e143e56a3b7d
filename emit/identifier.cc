#include "emit/identifier.h"

namespace {

bool is_letter_or_underscore(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

identifier_check check_identifier(std::string_view name) {
  using problem = identifier_check::problem;
  if (name.empty()) return {problem::empty, 0};
  if (is_digit(name[0])) return {problem::starts_with_digit, 0};
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!is_letter_or_underscore(name[i]) && !is_digit(name[i])) return {problem::bad_character, i};
  }
  return {};
}
