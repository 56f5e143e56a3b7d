/*
 * Holds the checks to exact results on small drawings, most of them spelled out as string
 * literals. The parameterized suite reduces each finding to its file, place, level and check and
 * compares the whole list in order, so a surplus finding fails a case just as a missing one does.
 * The tests after it cover the options, the lookup by name, the table's examples before and after
 * a save, the printed form, and a UTF-8 drawing loaded both decoded and byte for byte.
 */
#include "inspect/checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "emit/byte_sink.h"
#include "emit/dos_text_output.h"
#include "emit/layout_text.h"
#include "emit/string_byte_sink.h"
#include "inspect/drawing_input.h"
#include "layout/byte_source.h"
#include "system/paths.h"

namespace {

// The name as a command hands it to the checks, split as the system splits paths.
inspect::screen_name named(std::string_view stem) {
  // The result holds views, not copies, so the characters of the stem must outlive it.
  return {stem, folder_to_enter(stem), base_name_of(stem)};
}

using inspect::check_bytes;
using inspect::check_options;
using inspect::dialect_choice;
using inspect::finding;

// A finding as the tests compare it: file, place, level and check, without
// the text.
std::string place_of(const finding& f) {
  // Gives "form.scr:2:81 warning long-line" for a finding with a position and "form.ent note
  // no-fields" for one without.
  std::string place = f.file;
  if (f.where) place.append(":").append(std::to_string(f.where->line)).append(":")
                   .append(std::to_string(f.where->column));
  return place + (f.level == inspect::severity::warning ? " warning " : " note ") +
         std::string(inspect::info(f.check).name);
}

// Keeps the order of the findings, so comparing the result also tests how run_checks sorts.
std::vector<std::string> places(const std::vector<finding>& findings) {
  std::vector<std::string> result;
  for (const finding& f : findings) result.push_back(place_of(f));
  return result;
}

// After blank_lines(24) the next text stands on row 25, the last row that is read.
std::string blank_lines(int count) { return std::string(count, '\n'); }

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// One drawing and the full list of findings expected for it. An entry of nullopt means that there
// is no entry file, which differs from an empty one. The stem comes last and has a default, so
// that only the cases about names need to give it.
struct check_case {
  const char* name;
  std::string screen;
  std::optional<std::string> entry;
  std::vector<std::string> expected;
  const char* stem = "form";
  // Makes GoogleTest print the case's name in a failure message rather than the raw bytes of the
  // structure.
  friend void PrintTo(const check_case& c, std::ostream* os) { *os << c.name; }
};

class checks : public ::testing::TestWithParam<check_case> {};

TEST_P(checks, find_exactly_these) {
  const check_case& c = GetParam();
  // An empty view stands in when there is no entry file, but it is never passed on: the null
  // pointer below tells the checks so. The view is a local variable because check_bytes takes its
  // address.
  std::string_view entry = c.entry ? std::string_view(*c.entry) : std::string_view();
  // The empty options leave both dialects on and ignore nothing, so a case has to list the
  // findings of every check its drawing sets off.
  std::vector<finding> found = check_bytes(named(c.stem), c.screen, c.entry ? &entry : nullptr, {});
  EXPECT_EQ(places(found), c.expected);
}

// Exactly the width of a row: alone it fits, and one more character stands in column 81 and makes
// the line too long.
const std::string eighty(80, 'a');

// A UTF-8 drawing that runs on past the read limit: `before` ends exactly at
// the limit and `after` follows it.
std::string past_the_read_limit(std::string_view before, std::string_view after) {
  // The box characters at the start are the multi-byte sequences that make the file UTF-8. The 30
  // numbered lines complete 25 rows, so these drawings also have a past-row-25 finding at 26:1,
  // where the text first goes on.
  std::string text = "\xE2\x94\x8C\xE2\x94\x90\r\n" + numbered_lines(30);
  // Pads with x, leaving just enough room for `before` to end at the limit. This needs a limit
  // larger than the opening lines and `before` together; a smaller one would make resize cut the
  // lines off.
  text.resize(inspect::read_limit - before.size(), 'x');
  return text + std::string(before) + std::string(after) + "\r\n";
}

// Positions count characters of the line, not screen columns: ten tabs fill columns 1 to 80, so
// the x after them is over the edge but is reported at 11. Likewise 75 dashes and a tab reach
// column 80 and are reported at 76, the tab. Texts with zero bytes are given their length, or they
// would end at the first one. Literals are split after \xFF where a digit follows, since the hex
// escape would take the digit in. The lambda at the end makes each case's name part of its test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    each_check, checks,
    ::testing::Values(
        check_case{"long_line", "a\r\n" + eighty + "bc\r\nd\r\n", std::nullopt,
                   {"form.scr:2:81 warning long-line"}},
        check_case{"long_line_once_per_line", eighty + eighty + eighty + "\n", std::nullopt,
                   {"form.scr:1:81 warning long-line"}},
        check_case{"long_line_after_tabs", std::string(10, '\t') + "xy\n", std::nullopt,
                   {"form.scr:1:11 warning long-line"}},
        check_case{"long_line_in_the_entry_file", "x\n", "x\n" + eighty + "99\n",
                   {"form.ent:2:81 warning long-line"}},
        check_case{"eighty_columns_are_fine", eighty + "\r\n" + eighty + "\r\n", std::nullopt, {}},
        check_case{"past_row_25", numbered_lines(25) + "\r\n  extra\r\n", std::nullopt,
                   {"form.scr:27:3 warning past-row-25"}},
        check_case{"past_row_25_on_a_long_last_row", blank_lines(24) + eighty + "z", std::nullopt,
                   {"form.scr:25:80 warning bottom-right", "form.scr:25:81 warning past-row-25"}},
        check_case{"twenty_five_lines_and_ctrl_z_are_fine",
                   numbered_lines(25) + "\r\n\t \x1a" + "after the end", std::nullopt, {}},
        check_case{"after_ctrl_z", "a\r\n\x1a\r\nb\r\n", std::nullopt,
                   {"form.scr:2:1 warning after-ctrl-z"}},
        check_case{"cr_run_in_the_entry_file", "x\n",
                   "x\n" + std::string(carriage_return_limit + 1, '\r') + "\n  99\n",
                   // The field after the run is never read.
                   {"form.ent note no-fields", "form.ent:2:1048577 warning cr-run"}},
        check_case{"a_run_as_long_as_the_limit_is_fine",
                   "a\n" + std::string(carriage_return_limit, '\r') + "b\n", std::nullopt, {}},
        check_case{"blanks_after_ctrl_z_are_fine", "a\r\n\x1a\r\n \t\x1a\n", std::nullopt, {}},
        check_case{"zero_byte_once_per_row", std::string("ab\0c\0d\n\0\n", 9), std::nullopt,
                   {"form.scr:1:3 warning zero-byte", "form.scr:2:1 warning zero-byte"}},
        check_case{"utf8_box", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n", std::nullopt,
                   {"form.scr:1:1 warning utf8"}},
        check_case{"utf8_byte_order_mark", "\xEF\xBB\xBFName:\n", std::nullopt,
                   {"form.scr:1:1 warning utf8"}},
        // What the limit cuts in two is no evidence against UTF-8; what no
        // further bytes could mend is.
        check_case{"utf8_cut_by_the_read_limit", past_the_read_limit("\xE2", "\x94\x80"),
                   std::nullopt, {"form.scr:1:1 warning utf8", "form.scr:26:1 warning past-row-25"}},
        check_case{"utf8_cut_by_the_read_limit_after_three_bytes",
                   past_the_read_limit("\xF0\x9F\x98", "\x80"), std::nullopt,
                   {"form.scr:1:1 warning utf8", "form.scr:26:1 warning past-row-25"}},
        check_case{"stray_byte_at_the_read_limit_is_no_utf8", past_the_read_limit("\x80", ""),
                   std::nullopt, {"form.scr:26:1 warning past-row-25"}},
        check_case{"overlong_form_at_the_read_limit_is_no_utf8",
                   past_the_read_limit("\xE0\x80", "\x80"), std::nullopt,
                   {"form.scr:26:1 warning past-row-25"}},
        check_case{"code_page_437_box_is_fine", "\xDA\xC4\xC4\xBF\n\xB3  \xB3\n", std::nullopt, {}},
        check_case{"control_byte_each", "ab\x1b[7m\x07\x7f\n", std::nullopt,
                   {"form.scr:1:3 warning control-byte", "form.scr:1:7 warning control-byte",
                    "form.scr:1:8 warning control-byte"}},
        check_case{"control_byte_in_the_entry_file_is_not_drawn", "Name:\n", "Name: \x01\x02\n",
                   {}},
        check_case{"invisible_blank_each_in_drawn_text", "\xFF  Total:\xFF" "5\n", std::nullopt,
                   {"form.scr:1:1 warning invisible-blank", "form.scr:1:10 warning invisible-blank"}},
        check_case{"invisible_blank_once_per_field", "Name:\n", "Name:\xFF\xFF__ \xFF\xFF\n",
                   {"form.ent:1:6 warning invisible-blank", "form.ent:1:11 warning invisible-blank"}},
        // Repeated where the screen draws it, it marks no field.
        check_case{"invisible_blank_repeated_in_the_entry_file", "Name:\xFF\n", "Name:\xFF" "12\n",
                   {"form.scr:1:6 warning invisible-blank"}},
        check_case{"pascal_quote", "  Customer's name:\n", std::nullopt,
                   {"form.scr:1:11 warning pascal-quote"}},
        check_case{"doubled_apostrophe_is_a_pair", "  Customer''s name:\n", std::nullopt,
                   {"form.scr:1:11 note pascal-shift"}},
        check_case{"three_apostrophes", "'''\n", std::nullopt,
                   {"form.scr:1:1 note pascal-shift", "form.scr:1:3 warning pascal-quote"}},
        check_case{"c_quote", "say \"hi\" a\\b c\\\n", std::nullopt,
                   {"form.scr:1:5 warning c-quote", "form.scr:1:8 warning c-quote",
                    "form.scr:1:11 warning c-quote", "form.scr:1:15 warning c-quote"}},
        check_case{"c_pairs_from_the_left", "\\\" \\\\\"\n", std::nullopt,
                   {"form.scr:1:1 note c-shift", "form.scr:1:4 note c-shift",
                    "form.scr:1:6 warning c-quote"}},
        check_case{"c_trigraph", "What??" "?! ??x ??\n", std::nullopt,
                   {"form.scr:1:6 warning c-trigraph"}},
        check_case{"bottom_right", blank_lines(24) + std::string(79, ' ') + "x\r\n", std::nullopt,
                   {"form.scr:25:80 warning bottom-right"}},
        check_case{"bottom_right_by_a_tab", blank_lines(24) + std::string(75, '-') + "\t",
                   std::nullopt, {"form.scr:25:76 warning bottom-right"}},
        check_case{"seventy_nine_columns_on_row_25_are_fine",
                   blank_lines(24) + std::string(79, '-') + "\x1a", std::nullopt, {}},
        check_case{"name_with_a_folder", "x\n", std::nullopt, {"screens/cust.scr warning name"},
                   "screens/cust"},
        check_case{"name_with_a_hyphen", "x\n", std::nullopt, {"cust-form.scr warning name"},
                   "cust-form"},
        check_case{"name_with_a_leading_digit", "x\n", std::nullopt, {"9lives.scr warning name"},
                   "9lives"},
        check_case{"name_with_underscores_is_fine", "x\n", std::nullopt, {}, "cust_form_2"},
        check_case{"entry_overlap_of_a_shifted_entry_file", "  Name:\n  Age:\n",
                   " Name: ____\n Age:  99\n",
                   {"form.ent:1:3 warning entry-overlap", "form.ent:2:3 warning entry-overlap"}},
        check_case{"underscores_the_screen_draws_are_fine", "Name: ____\n", "Name: ____ 99\n",
                   {}},
        check_case{"entry_row_25", blank_lines(24) + "Total:\n", blank_lines(24) + "Total: 999\n",
                   {"form.ent:25:1 warning entry-row-25"}},
        check_case{"entry_row_25_without_the_label_is_fine", blank_lines(24) + "Total:\n",
                   blank_lines(24) + "       999\n", {}},
        check_case{"no_fields", "Name:\n", "Name:\n", {"form.ent note no-fields"}},
        check_case{"sorted_by_file_then_place", "b\"\n" + eighty + "x\n", "b\"\n",
                   {"cust-form.scr warning name", "cust-form.scr:1:2 warning c-quote",
                    "cust-form.scr:2:81 warning long-line", "cust-form.ent note no-fields"},
                   "cust-form"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(checks, dialect_limits_the_dialect_checks_only) {
  // One drawing with something for each dialect: the apostrophe at 3, the quotes at 6 and 8, and
  // the trigraph at 9. The literal is split so that the compiler sees no trigraph itself.
  std::string screen = "it's \"x\"??" "=\n";
  // The stem a-b sets off the name check, which belongs to no dialect, so that finding must turn
  // up in each run.
  auto run = [&](dialect_choice dialect) {
    check_options options;
    options.dialect = dialect;
    return places(check_bytes(named("a-b"), screen, nullptr, options));
  };
  EXPECT_EQ(run(dialect_choice::pascal),
            (std::vector<std::string>{"a-b.scr warning name", "a-b.scr:1:3 warning pascal-quote"}));
  EXPECT_EQ(run(dialect_choice::c),
            (std::vector<std::string>{"a-b.scr warning name", "a-b.scr:1:6 warning c-quote",
                                      "a-b.scr:1:8 warning c-quote",
                                      "a-b.scr:1:9 warning c-trigraph"}));
  // One for the name, one for the apostrophe, two for the quotes and one for the trigraph: the
  // Pascal and C results together, with the name counted once.
  EXPECT_EQ(run(dialect_choice::both).size(), 5u);
}

TEST(checks, ignore_drops_checks_by_name) {
  check_options options;
  // Without this the drawing would give four findings: the name, the apostrophe and two quotes.
  // Only the apostrophe is left.
  options.ignore = {inspect::check_id::c_quote, inspect::check_id::name};
  EXPECT_EQ(places(check_bytes(named("a-b"), "it's \"x\"\n", nullptr, options)),
            (std::vector<std::string>{"a-b.scr:1:3 warning pascal-quote"}));
}

TEST(checks, a_name_gives_its_check_and_nothing_else_gives_one) {
  std::vector<std::string_view> names;
  for (const inspect::check_info& c : inspect::all_checks()) {
    names.push_back(c.name);
    // check_named returns the first match, so two checks sharing a name would fail here at the
    // second of them.
    EXPECT_EQ(inspect::check_named(c.name), c.id) << c.name;
    // Compares addresses, so info has to return the very entry of the table and not merely an
    // equal one.
    EXPECT_EQ(&inspect::info(c.id), &c) << c.name;
  }
  // Pins the size of the table: a check added or removed means changing this number too.
  EXPECT_EQ(names.size(), 18u);
  // The lookup takes whole names only: an added letter, another case, an underscore for the
  // hyphen, an empty name and a trailing blank must all find nothing.
  for (std::string_view bad : {"long-lines", "Long-line", "long_line", "", "long-line "})
    EXPECT_EQ(inspect::check_named(bad), std::nullopt) << bad;
}

// The file that the painter saves for `bytes`: the grid they load as, as
// layout text.
std::string saved(std::string_view bytes) {
  // Only the grid goes into the saved text, so whatever the loader did not put there is lost, such
  // as text after Ctrl-Z. That loss is what changed_by_saving is about.
  inspect::layout_file file;
  memory_byte_source source(bytes);
  inspect::load_layout_file(file, source);
  string_byte_sink sink;
  dos_text_output out(sink);
  write_layout_text(out, file.grid);
  // Comes before the text is read, so that nothing the output still holds back is missing from it.
  out.flush();
  return sink.text;
}

// The findings of one check for the example's files.
std::vector<finding> findings_of(const inspect::check_info& check, std::string_view screen,
                                 const std::optional<std::string_view>& entry) {
  // The pointer leads into the caller's optional, which lasts for the whole call. The options are
  // empty, so no dialect's checks are left out.
  std::vector<finding> found = check_bytes(named(check.example.stem), screen, entry ? &*entry : nullptr, {});
  // Drops what other checks say about the same drawing, so that the comparison before and after a
  // save is about this check alone.
  std::erase_if(found, [&check](const finding& f) { return f.check != check.id; });
  return found;
}

// Saved, each example sets its check off no more if the table says that
// saving changes what it finds, and the same way if it does not.
TEST(checks, saving_changes_the_findings_that_the_table_says_it_changes) {
  for (const inspect::check_info& check : inspect::all_checks()) {
    const inspect::check_example& example = check.example;
    std::string drawn = inspect::example_screen(example);
    std::vector<finding> before = findings_of(check, drawn, example.entry);
    // An example that sets nothing off would prove nothing, as its findings would be empty both
    // before and after. A failure here ends the whole test, so the checks later in the table are
    // not tried.
    ASSERT_FALSE(before.empty()) << check.name;
    std::string screen = saved(drawn);
    // Owns the saved bytes while findings_of looks at them: the call below converts this to a
    // temporary optional view of the same string.
    std::optional<std::string> entry;
    if (example.entry) entry = saved(*example.entry);
    std::vector<finding> after = findings_of(check, screen, entry);
    // The flag demands one of two exact outcomes: no finding of this check at all, or the same
    // findings as before. A save that merely moved or thinned them out would fail either way.
    if (check.changed_by_saving) {
      EXPECT_EQ(places(after), std::vector<std::string>{}) << check.name;
    } else {
      // Compares whole findings, so the text and the position have to survive the save as well,
      // not just the places.
      EXPECT_EQ(after, before) << check.name;
    }
  }
}

TEST(checks, format_as_compilers_do) {
  std::vector<finding> found = check_bytes(named("cust-form"), "it's\n", nullptr, {});
  // Stops the test on a wrong count, since the lines below index both findings. The one about the
  // name has no position and so comes first.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(inspect::format_finding(found[0]),
            "cust-form.scr: warning: 'cust-form' followed by 'Screen' or '_screen' is not a "
            "Pascal or C identifier, so the generated code does not compile; give the files a "
            "name of ASCII letters, digits and underscores that does not start with a digit [name]");
  EXPECT_EQ(inspect::format_finding(found[1]),
            "cust-form.scr:1:3: warning: this apostrophe ends the Pascal string, so "
            "Write('...') does not compile; draw '' where the screen shows one [pascal-quote]");
  EXPECT_TRUE(inspect::has_warning(found));
  // A doubled apostrophe gives only the pascal-shift note, and the name ok is a valid identifier,
  // so there is a finding but no warning.
  EXPECT_FALSE(inspect::has_warning(check_bytes(named("ok"), "it''s\n", nullptr, {})));
}

TEST(checks, name_in_a_folder_says_where_to_run) {
  std::vector<finding> found = check_bytes(named("screens/cust"), "x\n", nullptr, {});
  ASSERT_EQ(found.size(), 1u);
  // Looks for the command alone, built from the folder and base name that named split off, so the
  // rest of the message can be reworded freely.
  EXPECT_NE(found[0].text.find("cd screens && panelpas cust"), std::string::npos) << found[0].text;
}

}  // namespace

// A UTF-8 drawing read as UTF-8 has what decoding cures cured: its box line
// of 58 characters (174 bytes) is no long line, and its bytes made, though
// they happen to be valid UTF-8 themselves (├⌐ is C3 A9, é), are no UTF-8
// file. Read byte for byte, the same file has both findings, at characters,
// and each character with no code page 437 form at its place.
TEST(checks, decoding_cures_what_utf8_input_is_read_as) {
  // One corner, 56 dashes and another corner make 58 characters of three bytes each, 174 in all:
  // well within 80 columns when decoded, far beyond them when every byte counts as one.
  std::string box = "\xE2\x94\x8C";
  for (int i = 0; i < 56; ++i) box += "\xE2\x94\x80";
  box += "\xE2\x94\x90";
  ASSERT_EQ(box.size(), 174u);
  // On the second line the euro sign is the sixth character, after two drawn characters, a blank,
  // the 5 and another blank; on the third line it is the first.
  const std::string bytes = box + "\r\n\xE2\x94\x9C\xE2\x8C\x90 5 \xE2\x82\xAC\r\n\xE2\x82\xAC\r\n";
  for (inspect::input_encoding encoding : {inspect::input_encoding::automatic, inspect::input_encoding::cp437}) {
    // Each round has its own input and source, so nothing that the first load left in either can
    // reach the second.
    inspect::drawing_input input;
    memory_byte_source source(bytes);
    bool utf8 = encoding == inspect::input_encoding::automatic;
    // As UTF-8 the two euro signs have no place: the load says so.
    EXPECT_EQ(inspect::load_drawing_input(input, "u.scr", source, encoding), !utf8);
    // Runs even when the load reported errors: the drawing has to be usable then too, and the
    // characters that could not be converted must not show up a second time as findings.
    std::vector<finding> found = inspect::run_checks(input.drawing(), nullptr, named("u"), {});
    if (utf8) {
      // Stops the test on a wrong count, because the lines below index both errors.
      ASSERT_EQ(input.errors.size(), 2u);
      EXPECT_EQ(input.errors[0].where, (inspect::file_position{2, 6}));
      EXPECT_EQ(input.errors[1].where, (inspect::file_position{3, 1}));
      EXPECT_EQ(input.errors[1].text,
                "'\xE2\x82\xAC' (U+20AC) has no code page 437 form, so a DOS screen cannot show it; "
                "draw another character");
      EXPECT_EQ(places(found), std::vector<std::string>{});
    } else {
      // The 81st byte, where the line wraps, is in the 27th character.
      EXPECT_EQ(places(found), (std::vector<std::string>{"u.scr:1:1 warning utf8", "u.scr:1:27 warning long-line",
                                                          "u.scr:2:6 warning utf8", "u.scr:3:1 warning utf8"}));
    }
  }
}
