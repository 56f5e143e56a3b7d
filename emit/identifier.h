// The names that generated code may give its procedure, its fields and its
// include guard: identifiers of both Pascal and C, and short enough for the
// Pascal compilers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "emit/output_dialect.h"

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

// Which letters an identifier may hold.
enum class identifier_letters {
  ascii,  // what Pascal (Free Pascal, Turbo Pascal) and C89 take
  // ASCII and, in UTF-8, the Latin letters U+00C0 to U+01F5 but for the
  // signs × and ÷: what gcc and clang take in C99 and later (their C99 and
  // C11 lists of characters both hold these), in the UTF-8 file they read.
  c_compilers,
};

// The code points of c_compilers' letters beyond ASCII, as messages name them.
inline constexpr std::string_view c_latin_letters = "the Latin letters U+00C0 to U+01F5";

// Checks that `name` is letters, digits and underscores, not starting with
// a digit, as the languages require; with a suffix of ASCII characters
// (Screen, _screen, _SCREEN_H) it stays one. A bad character's `at` is its
// first byte.
identifier_check check_identifier(std::string_view name,
                                  identifier_letters letters = identifier_letters::ascii);

inline bool is_identifier(std::string_view name,
                          identifier_letters letters = identifier_letters::ascii) {
  return check_identifier(name, letters).found == identifier_check::problem::none;
}

// What Free Pascal and Turbo Pascal take of the identifiers that Pascal code
// declares: Free Pascal reads an identifier of at most 127 characters (a
// longer one is not found again, past 255 it is a string constant that is
// too long), and Turbo Pascal tells identifiers apart by their first 63.
inline constexpr std::size_t free_pascal_identifier_length = 127;
inline constexpr std::size_t turbo_pascal_significant_length = 63;

// What the Pascal `dialect` appends to a name to make the identifiers it
// declares (Screen; Field, FieldCount and Fields with `field_data`), as its
// templates write them after each %s.
std::vector<std::string> pascal_suffixes(const output_dialect& dialect, bool field_data);

// The longest name whose identifiers in `dialect` both compilers take.
std::size_t longest_pascal_name(const output_dialect& dialect, bool field_data);

// Why a compiler rejects an identifier that `dialect` makes of `name`, as a
// sentence that names the limit; empty when both take them all. `name`
// must be an identifier.
std::string pascal_name_problem(std::string_view name, const output_dialect& dialect,
                                bool field_data);
