/*
 * Covers the character check with its default ASCII letters, then the length limits that follow
 * from the real Pascal dialects' templates. The limits are tested at their edge, with the longest
 * name that passes and the one a character longer.
 */
#include "emit/identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using problem = identifier_check::problem;

TEST(check_identifier, letters_digits_and_underscores_not_starting_with_a_digit) {
  struct expectation {
    const char* name;
    problem found;
    std::size_t at;
  };
  // The position counts bytes from 0 and is that of the first offender: the hyphen in cust-form is
  // at 4.
  for (expectation e : {expectation{"cust", problem::none, 0}, {"_x9", problem::none, 0},
                        {"Form_2", problem::none, 0}, {"", problem::empty, 0},
                        {"9lives", problem::starts_with_digit, 0}, {"cust-form", problem::bad_character, 4},
                        {"screens/cust", problem::bad_character, 7}, {"a b", problem::bad_character, 1},
                        {"caf\x82", problem::bad_character, 3}, {"x$", problem::bad_character, 1}}) {
    identifier_check check = check_identifier(e.name);
    EXPECT_EQ(check.found, e.found) << e.name;
    EXPECT_EQ(check.at, e.at) << e.name;
  }
}

// The identifiers come from the templates, so a new declaration moves the
// limits with it.
TEST(pascal_names, suffixes_and_limits_follow_the_templates) {
  EXPECT_EQ(pascal_suffixes(panel_pascal_dialect, true),
            (std::vector<std::string>{"Screen", "Field", "FieldCount", "Fields"}));
  EXPECT_EQ(pascal_suffixes(panel_pascal_dialect, false), std::vector<std::string>{"Screen"});
  EXPECT_EQ(pascal_suffixes(pascal_dialect, true), std::vector<std::string>{"Screen"});
  // At 58, Field and FieldCount would share their first 63 characters. Without field data Screen
  // is the only suffix, so no pair can clash and Free Pascal's limit decides: 127 - 6 = 121.
  EXPECT_EQ(longest_pascal_name(panel_pascal_dialect, true), 57u);
  EXPECT_EQ(longest_pascal_name(panel_pascal_dialect, false), 121u);
  EXPECT_EQ(pascal_name_problem(std::string(57, 'a'), panel_pascal_dialect, true), "");
  // An empty string means that the name fits, so one character past the limit is expected to give
  // some text; its wording is left open.
  EXPECT_NE(pascal_name_problem(std::string(58, 'a'), panel_pascal_dialect, true), "");
  EXPECT_EQ(pascal_name_problem(std::string(121, 'a'), pascal_dialect, false), "");
  EXPECT_NE(pascal_name_problem(std::string(122, 'a'), pascal_dialect, false), "");
}

}  // namespace
