// The names that generated code may give its procedure, its fields and its
// include guard: identifiers of both Pascal and C.
#pragma once

#include <cstddef>
#include <string_view>

struct identifier_check {
  enum class problem {
    none,
    empty,
    starts_with_digit,
    bad_character,  // `at` is the first byte that is no letter, digit or _
  };
  problem found = problem::none;
  std::size_t at = 0;
};

// Checks that `name` is ASCII letters, digits and underscores, not starting
// with a digit, as both languages require; with a suffix of the same
// characters (Screen, _screen, _SCREEN_H) it stays one.
identifier_check check_identifier(std::string_view name);

inline bool is_identifier(std::string_view name) {
  return check_identifier(name).found == identifier_check::problem::none;
}
