#include "layout/load_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "testing/grid_from.h"

namespace {

// Rows that are not named must be empty.
using expected_rows = std::map<int, std::string>;

using testing_support::grid_from;

void expect_rows(const layout_grid& grid, const expected_rows& rows) {
  for (int row = 1; row <= screen_rows; ++row) {
    auto it = rows.find(row);
    std::string expected = it == rows.end() ? "" : it->second;
    EXPECT_EQ(std::string(grid.row_text(row), grid.row_length(row)), expected) << "row " << row;
  }
}

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

expected_rows numbered_rows(int count) {
  expected_rows rows;
  for (int i = 1; i <= count; ++i) rows[i] = "line " + std::to_string(i);
  return rows;
}

struct load_case {
  const char* name;
  std::string input;
  expected_rows rows;
  friend void PrintTo(const load_case& c, std::ostream* os) { *os << c.name; }
};

class load_layout_cases : public ::testing::TestWithParam<load_case> {};

TEST_P(load_layout_cases, fills_the_rows) { expect_rows(grid_from(GetParam().input), GetParam().rows); }

// Reads that end anywhere, even between a CR and its LF, change nothing.
TEST_P(load_layout_cases, fills_the_rows_from_short_reads) {
  for (std::size_t chunk : {1, 3, 81}) {
    layout_grid grid;
    memory_byte_source source(GetParam().input, chunk);
    load_layout(grid, source);
    SCOPED_TRACE("reads of " + std::to_string(chunk));
    expect_rows(grid, GetParam().rows);
  }
}

const std::string eighty(80, 'a');

INSTANTIATE_TEST_SUITE_P(
    loader, load_layout_cases,
    ::testing::Values(
        load_case{"empty_file", "", {}},
        load_case{"crlf_and_lf_alike", "one\r\ntwo\n\nfour\r\n", {{1, "one"}, {2, "two"}, {4, "four"}}},
        load_case{"last_line_without_line_feed", "one\ntwo", {{1, "one"}, {2, "two"}}},
        load_case{"eighty_columns_fill_one_row", eighty + "\nnext\n", {{1, eighty}, {2, "next"}}},
        load_case{"column_81_wraps", eighty + "b\nnext\n", {{1, eighty}, {2, "b"}, {3, "next"}}},
        load_case{"line_of_200_wraps_twice", std::string(200, 'c') + "\nx",
                  {{1, std::string(80, 'c')}, {2, std::string(80, 'c')}, {3, std::string(40, 'c')},
                   {4, "x"}}},
        load_case{"thirty_lines_give_25", lines(30), numbered_rows(25)},
        load_case{"leading_tab", "\tname\n", {{1, "        name"}}},
        load_case{"tab_between_letters", "ab\tcd\n", {{1, "ab      cd"}}},
        load_case{"tab_at_a_stop_moves_a_whole_stop", "12345678\tx", {{1, "12345678        x"}}},
        load_case{"tab_at_77_runs_to_80_then_wraps", std::string(77, 'd') + "\tz\n",
                  {{1, std::string(77, 'd') + "   "}, {2, "z"}}},
        load_case{"carriage_returns_vanish", "a\rb\r\r\nc\r", {{1, "ab"}, {2, "c"}}},
        load_case{"ctrl_z_ends_the_input", "one\ntw\x1Ao\nthree\n", {{1, "one"}, {2, "tw"}}},
        load_case{"zero_byte_ends_the_row_text", std::string("ab\0cd\nnext", 10),
                  {{1, "ab"}, {2, "next"}}},
        load_case{"high_and_control_bytes_kept", "\xC9\xCD\xBB\x01\x7F\n", {{1, "\xC9\xCD\xBB\x01\x7F"}}},
        load_case{"row_25_takes_80_of_100", lines(24) + std::string(100, 'e') + "\nmore\n",
                  [] {
                    expected_rows rows = numbered_rows(24);
                    rows[25] = std::string(80, 'e');
                    return rows;
                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives `limit` bytes of 'x' with no line end, counting what was taken.
class endless_line_source final : public byte_source {
 public:
  std::size_t read(char* buffer, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) buffer[i] = 'x';
    taken += size;
    return size;
  }
  std::size_t taken = 0;
};

TEST(loader, stops_reading_once_25_rows_are_full) {
  endless_line_source source;
  layout_grid grid;
  load_layout(grid, source);
  for (int row = 1; row <= screen_rows; ++row) EXPECT_EQ(grid.row_length(row), screen_columns);
  // 25 rows of 80 need 2000 bytes; the reader fetches them in one or two reads.
  EXPECT_LE(source.taken, 8192u);
}

// Fails at once, as a file that cannot be read does.
class failing_source final : public byte_source {
 public:
  std::size_t read(char*, std::size_t) override { return 0; }
};

TEST(loader, read_error_counts_as_end_of_input) {
  failing_source source;
  layout_grid grid;
  load_layout(grid, source);
  expect_rows(grid, {});
}

// Gives carriage returns without end, counting the reads and the bytes.
class endless_returns_source final : public byte_source {
 public:
  std::size_t read(char* buffer, std::size_t size) override {
    std::fill(buffer, buffer + size, '\r');
    ++reads;
    taken += size;
    return size;
  }
  std::size_t reads = 0;
  std::size_t taken = 0;
};

// Keeps only how loading stopped.
class end_observer final : public load_observer {
 public:
  void stored(int, int, std::uint64_t, std::size_t) override {}
  void tabbed(int, int, int, std::uint64_t) override {}
  void line_ended(int, std::uint64_t) override {}
  void wrapped(int, std::uint64_t) override {}
  void stopped(load_end how, std::uint64_t at) override {
    why = how;
    offset = at;
  }
  load_end why = load_end::rows_complete;
  std::uint64_t offset = 0;
};

TEST(loader, endless_carriage_returns_end_at_the_limit_in_few_reads) {
  endless_returns_source source;
  end_observer observer;
  layout_grid grid;
  load_layout(grid, source, observer);
  EXPECT_EQ(observer.why, load_end::carriage_returns);
  EXPECT_EQ(observer.offset, carriage_return_limit);
  EXPECT_LT(source.taken, carriage_return_limit + 128 * 1024);
  // Big blocks while the run goes on: not a read for every 4 KiB.
  EXPECT_LT(source.reads, carriage_return_limit / 16384);
}

// A run of carriage returns as long as the limit is stepped over, however
// the reads cut it; one more ends the input there, and what follows is never
// stored.
TEST(loader, a_run_up_to_the_limit_is_read_over_and_one_more_ends_it) {
  for (std::size_t chunk : {std::size_t{4093}, std::size_t{70000}, SIZE_MAX}) {
    SCOPED_TRACE("reads of " + std::to_string(chunk));
    std::string within = "a\n" + std::string(carriage_return_limit, '\r') + "b\r\n";
    memory_byte_source whole(within, chunk);
    end_observer observer;
    layout_grid grid;
    load_layout(grid, whole, observer);
    expect_rows(grid, {{1, "a"}, {2, "b"}});
    EXPECT_EQ(observer.why, load_end::end_of_input);
    EXPECT_EQ(observer.offset, within.size());

    std::string past = "a\n" + std::string(carriage_return_limit + 1, '\r') + "b\r\n";
    memory_byte_source cut(past, chunk);
    layout_grid cut_grid;
    load_layout(cut_grid, cut, observer);
    expect_rows(cut_grid, {{1, "a"}});
    EXPECT_EQ(observer.why, load_end::carriage_returns);
    EXPECT_EQ(observer.offset, 2 + carriage_return_limit);
  }
}

// Each byte that counts starts the run afresh, and a Ctrl-Z past the limit
// is never reached.
TEST(loader, the_limit_counts_returns_in_a_row_only) {
  std::string half(carriage_return_limit / 2 + 1, '\r');
  std::string text = half + "a" + half + "b" + half + "\n" + half + "c";
  expect_rows(grid_from(text), {{1, "ab"}, {2, "c"}});
  std::string too_long = "a" + std::string(carriage_return_limit + 1, '\r') + "\x1a";
  memory_byte_source source(too_long);
  end_observer observer;
  layout_grid grid;
  load_layout(grid, source, observer);
  EXPECT_EQ(observer.why, load_end::carriage_returns);
}

}  // namespace
