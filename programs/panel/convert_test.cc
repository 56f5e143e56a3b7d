// Runs the built `panel convert` in a scratch folder: the bytes of every file
// after the run, what it says on standard error and its exit status.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

struct panel_run {
  int exit_status;
  std::string errors;  // standard error
};

panel_run run_convert(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "convert");
  run_result result = run_in_folder(PANEL_PATH, args, folder);
  EXPECT_EQ(result.output, "");
  return {result.exit_status, result.errors};
}

const std::string bom = "\xEF\xBB\xBF";
// A box with an accented letter, in UTF-8 and in code page 437.
const std::string box_utf8 = "\xE2\x94\x8C\xE2\x94\x80 Name \xE2\x94\x90\r\n\xE2\x94\x82\xC3\xA9\xE2\x94\x82\r\n";
const std::string box_cp437 = "\xDA\xC4 Name \xBF\r\n\xB3\x82\xB3\r\n";
// What a Windows editor saves: a curly apostrophe, an em dash and a euro
// sign, none of which code page 437 has.
const std::string typed_utf8 = bom + "\xE2\x94\x8C Name\xE2\x80\x99s \xE2\x94\x90\r\n\xE2\x82\xAC 5 \xE2\x80\x94 \xC3\xA9\r\n";

struct convert_case {
  const char* name;
  std::map<std::string, std::string> before;
  std::vector<std::string> args;
  int exit_status;
  std::string errors;  // word for word
  std::map<std::string, std::string> after;
  friend void PrintTo(const convert_case& c, std::ostream* os) { *os << c.name; }
};

class conversions : public ::testing::TestWithParam<convert_case> {};

TEST_P(conversions, leave_exactly_these_bytes) {
  const convert_case& c = GetParam();
  scratch_folder folder;
  for (const auto& [name, bytes] : c.before) write_file(folder / name, bytes);
  panel_run run = run_convert(folder.path(), c.args);
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_EQ(files_of(folder.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    convert, conversions,
    ::testing::Values(
        convert_case{"bom_dropped_crlf_kept", {{"a.scr", bom + box_utf8}}, {"--to=cp437", "a.scr"}, 0, "",
                     {{"a.scr", box_cp437}}},
        convert_case{"lf_kept", {{"a.scr", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n\xC2\xA0x\n"}},
                     {"--to=cp437", "a.scr"}, 0, "", {{"a.scr", "\xC9\xCD\xBB\n\xFFx\n"}}},
        // Every character is named, at its column in characters, and the
        // file stays as it was.
        convert_case{"every_character_without_a_form",
                     {{"a.scr", typed_utf8}},
                     {"--to=cp437", "a.scr"},
                     1,
                     "a.scr:1:7: error: '\xE2\x80\x99' (U+2019) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "a.scr:2:1: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "a.scr:2:5: error: '\xE2\x80\x94' (U+2014) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "a.scr: note: nothing was written: 3 characters have no place in a code page 437 "
                     "drawing\n",
                     {{"a.scr", typed_utf8}}},
        convert_case{"glyph_of_a_line_end",
                     {{"a.ent", "ab\xE2\x97\x99\n"}},
                     {"--to=cp437", "a.ent"},
                     1,
                     "a.ent:1:3: error: '\xE2\x97\x99' (U+25D9) is byte 0x0A in code page 437, which in a "
                     "text file is a line end; draw another character\n"
                     "a.ent: note: nothing was written: 1 character has no place in a code page 437 "
                     "drawing\n",
                     {{"a.ent", "ab\xE2\x97\x99\n"}}},
        // One file that cannot be converted keeps neither the others from
        // being converted nor itself from being told of.
        convert_case{"the_others_go_on",
                     {{"a.scr", bom + box_utf8}, {"b.scr", "\xE2\x82\xAC\r\n"}, {"c.scr", box_utf8}},
                     {"--to=cp437", "a.scr", "b.scr", "missing.scr", "c.scr"},
                     2,
                     "b.scr:1:1: error: '\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS "
                     "screen cannot show it; draw another character\n"
                     "b.scr: note: nothing was written: 1 character has no place in a code page 437 "
                     "drawing\n"
                     "missing.scr: error: cannot be opened: No such file or directory\n",
                     {{"a.scr", box_cp437}, {"b.scr", "\xE2\x82\xAC\r\n"}, {"c.scr", box_cp437}}},
        convert_case{"to_utf8_without_a_bom", {{"a.scr", box_cp437}}, {"--to=utf-8", "a.scr"}, 0, "",
                     {{"a.scr", box_utf8}}},
        convert_case{"to_utf8_with_a_bom", {{"a.scr", box_cp437}, {"b.scr", box_utf8}},
                     {"--to=utf-8", "--bom", "a.scr", "b.scr"}, 0, "",
                     {{"a.scr", bom + box_utf8}, {"b.scr", bom + box_utf8}}},
        // Already in the encoding asked for: left as it is, a BOM too.
        convert_case{"already_so", {{"a.scr", bom + box_utf8}, {"b.scr", box_cp437}, {"c.scr", "plain\n"}},
                     {"--to=utf-8", "a.scr"}, 0, "",
                     {{"a.scr", bom + box_utf8}, {"b.scr", box_cp437}, {"c.scr", "plain\n"}}},
        convert_case{"already_code_page_437", {{"b.scr", box_cp437}, {"c.scr", "plain\n"}},
                     {"--to=cp437", "b.scr", "c.scr"}, 0, "", {{"b.scr", box_cp437}, {"c.scr", "plain\n"}}},
        convert_case{"output_elsewhere", {{"a.txt", bom + box_utf8}}, {"--to=cp437", "-o", "a.scr", "a.txt"},
                     0, "", {{"a.txt", bom + box_utf8}, {"a.scr", box_cp437}}},
        convert_case{"output_of_what_is_already_so", {{"a.txt", box_cp437}},
                     {"--to=cp437", "-o", "a.scr", "a.txt"}, 0, "",
                     {{"a.txt", box_cp437}, {"a.scr", box_cp437}}},
        convert_case{"output_is_the_input", {{"a.scr", box_utf8}}, {"--to=cp437", "-o", "./a.scr", "a.scr"},
                     1, "./a.scr: error: is the file being converted; leave out -o to convert it in place\n",
                     {{"a.scr", box_utf8}}},
        convert_case{"output_for_two_files", {{"a.scr", box_utf8}, {"b.scr", box_utf8}},
                     {"--to=cp437", "-o", "c.scr", "a.scr", "b.scr"}, 2,
                     "panel convert: -o FILE takes one file to convert, not 2; see 'panel convert --help'\n",
                     {{"a.scr", box_utf8}, {"b.scr", box_utf8}}},
        convert_case{"bom_for_code_page_437", {{"a.scr", box_utf8}}, {"--to=cp437", "--bom", "a.scr"}, 2,
                     "panel convert: --bom goes with --to=utf-8 only; see 'panel convert --help'\n",
                     {{"a.scr", box_utf8}}},
        convert_case{"no_encoding", {{"a.scr", box_utf8}}, {"a.scr"}, 2,
                     "panel: --to is required; see 'panel convert --help'\n", {{"a.scr", box_utf8}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte a drawing can hold comes back from UTF-8 as it was, the control
// bytes among them.
TEST(convert, code_page_437_comes_back_byte_for_byte) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  scratch_folder folder;
  write_file(folder / "a.scr", every);
  ASSERT_EQ(run_convert(folder.path(), {"--to=utf-8", "a.scr"}).exit_status, 0);
  std::string utf8 = read_file(folder / "a.scr");
  EXPECT_NE(utf8, every);
  panel_run back = run_convert(folder.path(), {"--to=cp437", "a.scr"});
  EXPECT_EQ(back.exit_status, 0) << back.errors;
  EXPECT_EQ(read_file(folder / "a.scr"), every);
}

// A file left as it was keeps its time, so nothing built from it is remade.
TEST(convert, a_file_already_so_is_not_touched) {
  scratch_folder folder;
  write_file(folder / "a.scr", box_cp437);
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(folder / "a.scr", old);
  ASSERT_EQ(run_convert(folder.path(), {"--to=cp437", "a.scr"}).exit_status, 0);
  EXPECT_EQ(fs::last_write_time(folder / "a.scr"), old);
}

}  // namespace
