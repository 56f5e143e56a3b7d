#include "emit/identifier.h"

#include <gtest/gtest.h>

namespace {

using problem = identifier_check::problem;

TEST(check_identifier, letters_digits_and_underscores_not_starting_with_a_digit) {
  struct expectation {
    const char* name;
    problem found;
    std::size_t at;
  };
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

}  // namespace
