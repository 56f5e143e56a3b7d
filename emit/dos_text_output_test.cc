#include "emit/dos_text_output.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(dos_text_output, line_feeds_become_crlf_and_placeholders_take_arguments) {
  string_byte_sink sink;
  dos_text_output out(sink);
  out.format("%s at (%d,%d)\n\n", {"name", 7, 25});
  out.put("a\nb");
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.text, "name at (7,25)\r\n\r\na\r\nb");
}

TEST(dos_text_output, arguments_are_never_read_as_templates) {
  string_byte_sink sink;
  dos_text_output out(sink);
  out.format("[%s]", {"100%s %d %%"});
  out.flush();
  EXPECT_EQ(sink.text, "[100%s %d %%]");
}

TEST(dos_text_output, numbers_in_plain_decimal) {
  string_byte_sink sink;
  dos_text_output out(sink);
  for (int n : {0, 7, 10, 80, -3, INT_MAX, INT_MIN}) out.format("%d ", {n});
  out.flush();
  EXPECT_EQ(sink.text, "0 7 10 80 -3 2147483647 -2147483648 ");
}

TEST(dos_text_output, text_longer_than_the_buffer_arrives_whole) {
  std::string line(999, 'x');
  std::string text, expected;
  for (int i = 0; i < 300; ++i) {
    text += line + "\n";
    expected += line + "\r\n";
  }
  string_byte_sink sink;
  dos_text_output out(sink);
  out.put(text);
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.text, expected);
}

// Takes `room` bytes, then refuses.
class short_sink final : public byte_sink {
 public:
  explicit short_sink(std::size_t room) : room_(room) {}
  bool write(const char*, std::size_t size) override {
    if (size > room_) return false;
    room_ -= size;
    return true;
  }

 private:
  std::size_t room_;
};

TEST(dos_text_output, a_failed_write_stays_failed) {
  short_sink sink(100);
  dos_text_output out(sink);
  out.put(std::string(200 * 1024, 'y'));
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.ok());
  out.put("z");
  EXPECT_FALSE(out.flush());
}

}  // namespace
