// Built only with PANEL_SANITIZE: shows that both sanitizers are really at
// work in what this build makes, so a green sanitizer run means something.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

int add(int a, int b) { return a + b; }

TEST(sanitizers, signed_overflow_stops_the_program) {
  volatile int big = INT_MAX;
  volatile int sum = 0;
  EXPECT_DEATH(sum = add(big, 1), "signed integer overflow");
  EXPECT_EQ(sum, 0);
}

TEST(sanitizers, read_past_an_array_stops_the_program) {
  auto cells = std::make_unique<char[]>(81);
  volatile int past = 81;
  volatile char seen = 0;
  EXPECT_DEATH(seen = cells[past], "heap-buffer-overflow");
  EXPECT_EQ(seen, 0);
}

}  // namespace
