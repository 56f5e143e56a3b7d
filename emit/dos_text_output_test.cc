/*
 * Each test writes through format() or put() into a byte sink, flushes, then compares what reached
 * the sink or asks whether writing failed. The flush has to come before the sink is read, because
 * text waits in a buffer until then. One sink collects the bytes in memory; short_sink plays a
 * medium that runs full.
 */
#include "emit/dos_text_output.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "emit/string_byte_sink.h"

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
  // INT_MIN is the hard one: 2147483648 does not fit an int, so code that negates the number as an
  // int before taking its digits would overflow.
  for (int n : {0, 7, 10, 80, -3, INT_MAX, INT_MIN}) out.format("%d ", {n});
  out.flush();
  EXPECT_EQ(sink.text, "0 7 10 80 -3 2147483647 -2147483648 ");
}

TEST(dos_text_output, text_longer_than_the_buffer_arrives_whole) {
  std::string line(999, 'x');
  std::string text, expected;
  for (int i = 0; i < 300; ++i) {
    // 300 lines of 1000 bytes go in as a single put(), and 300,300 bytes come out, one carriage
    // return more for each line.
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
    // A write that does not fit is refused whole and leaves room_ as it was, so a smaller one may
    // still fit later. The final flush() in the test below must therefore fail on the remembered
    // failure, not on the sink's answer.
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

// Templates are split once and kept; one changed where it stands, and ones
// too long or of too many pieces to keep, come out as they read.
TEST(dos_text_output, kept_templates_follow_their_text) {
  string_byte_sink sink;
  dos_text_output out(sink);
  char pattern[] = "a%db\n";
  out.format(pattern, {1});
  out.format(pattern, {2});
  // The new text sits at the same address, so a template recognised by its pointer alone would
  // print the old pieces.
  std::strcpy(pattern, "x%sy");
  out.format(pattern, {"z"});
  // Five templates in turn, one more than are kept.
  for (int round = 0; round < 2; ++round) {
    for (const char* each : {"1%d ", "2%d ", "3%d ", "4%d ", "5%d "}) out.format(each, {round});
  }
  out.flush();
  EXPECT_EQ(sink.text, "a1b\r\na2b\r\nxzy10 20 30 40 50 11 21 31 41 51 ");
}

TEST(dos_text_output, templates_too_long_to_keep_come_out_whole) {
  std::string long_text, long_expected;
  for (int i = 0; i < 200; ++i) {
    long_text += static_cast<char>('A' + i % 26);
    long_expected += static_cast<char>('A' + i % 26);
    if (i % 37 == 0) {
      long_text += "\n";
      long_expected += "\r\n";
    }
  }
  std::string many, many_expected;  // more placeholders than pieces are kept
  for (int i = 0; i < 40; ++i) {
    many += "(%d)";
    many_expected += "(7)";
  }
  std::string bare(600, '%');  // no placeholder, and every '%' text
  string_byte_sink sink;
  dos_text_output out(sink);
  out.format((long_text + "[%s]").c_str(), {"end"});
  out.format(many.c_str(), {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                            7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
  // Six hundred '%' in give six hundred out: a doubled one is no escape for a single one.
  out.format(bare.c_str(), {});
  out.flush();
  EXPECT_EQ(sink.text, long_expected + "[end]" + many_expected + bare);
}

}  // namespace
