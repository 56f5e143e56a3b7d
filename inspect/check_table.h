// Everything known about each check of panel check, in one table: the name
// users give and read, how much it matters, when it fires, what panel
// generate and the painter's save do about it, and the drawing that the
// manual shows it with. Code names a check by its check_id; the string name
// is only for users. The table is constexpr, so that the tests holding the
// README and the manual to it need no library.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace inspect {

// A warning is something that goes wrong; a note is something to know.
enum class severity { note, warning };

// Which dialect's checks run: the pascal-* checks, the c-* checks or both.
// The others always run.
enum class dialect_choice { both, pascal, c };

// Every check, in the order the table and the manual list them.
enum class check_id {
  long_line,
  past_row_25,
  after_ctrl_z,
  cr_run,
  zero_byte,
  utf8,
  control_byte,
  invisible_blank,
  pascal_quote,
  pascal_shift,
  c_quote,
  c_shift,
  c_trigraph,
  bottom_right,
  name,
  entry_overlap,
  entry_row_25,
  no_fields,
};

// A drawing that sets a check off: what the manual's example of it is made of.
struct check_example {
  std::string_view stem;                  // the name given to panel check
  std::string_view screen;                // the bytes of stem.scr
  std::optional<std::string_view> entry = std::nullopt;  // stem.ent; none: no entry file
  // For a drawing too long to spell out: stem.scr goes on after `screen`
  // with this many carriage returns and then `screen_rest`.
  std::size_t carriage_returns = 0;
  std::string_view screen_rest = {};
};

// The bytes of the example's stem.scr.
inline std::string example_screen(const check_example& example) {
  return std::string(example.screen) + std::string(example.carriage_returns, '\r') +
         std::string(example.screen_rest);
}

// One check.
struct check_info {
  check_id id;
  std::string_view name;  // for --ignore and the [name] ending a finding
  severity level;
  dialect_choice dialect;  // pascal or c: runs for that dialect only; both: always
  // When it fires, in one sentence: the README's table has these words, and
  // the manual's entry starts with them.
  std::string_view summary;
  // What panel generate writes does not suffer from it (the text is escaped,
  // the name is checked apart, UTF-8 is read as such), so it is not reported.
  bool cured_by_escaping;
  // What it finds, saving the painter's grids drops or reshapes.
  bool changed_by_saving;
  check_example example;
};

namespace check_table_detail {

using namespace std::string_view_literals;

// 24 empty lines, so that the next line is row 25.
#define PANEL_BLANK_4 "\r\n\r\n\r\n\r\n"
#define PANEL_BLANK_12 PANEL_BLANK_4 PANEL_BLANK_4 PANEL_BLANK_4
#define PANEL_BLANK_24 PANEL_BLANK_12 PANEL_BLANK_12

constexpr severity warning = severity::warning;
constexpr severity note = severity::note;
constexpr dialect_choice any = dialect_choice::both;
constexpr bool cured = true;
constexpr bool uncured = false;
constexpr bool changed = true;
constexpr bool kept = false;

inline constexpr check_info table[] = {
    {check_id::long_line, "long-line", warning, any,
     "a line of either file is longer than 80 columns after tabs, so it wraps onto the next row "
     "and every later line lands one row lower",
     uncured, changed,  // 81 dashes
     {"form",
      "--------------------------------------------------------------------------------"
      "-\r\n"}},
    {check_id::past_row_25, "past-row-25", warning, any,
     "in either file, text (not blanks, tabs or line ends) stands after the 25th row is complete "
     "and before the first Ctrl-Z or the end, and is never read",
     uncured, changed, {"form", PANEL_BLANK_24 "\r\nF1 Help\r\n"}},
    {check_id::after_ctrl_z, "after-ctrl-z", warning, any,
     "in either file, text stands after the first Ctrl-Z, which the loader reached before 25 "
     "rows were complete",
     uncured, changed, {"form", "Name:\r\n\x1a\r\nAge:\r\n"}},
    // 1 MiB is layout/'s carriage_return_limit, which file_checks.cc holds
    // the texts to.
    {check_id::cr_run, "cr-run", warning, any,
     "in either file, more than 1 MiB (1048576) of carriage returns stand in a row: the loader "
     "stops at the first one past that many, so nothing after them is read",
     uncured, changed, {"form", "Name:\r\n", std::nullopt, 1024 * 1024 + 1, "Age:\r\n"}},
    {check_id::zero_byte, "zero-byte", warning, any,
     "in either file, a zero byte lands in a row's cells: it ends the row's text there, so what "
     "follows it on the row is never seen",
     uncured, changed, {"form", "Name:\0Age:\r\n"sv}},
    {check_id::utf8, "utf8", warning, any,
     "either file is valid UTF-8 and holds at least one multi-byte sequence or a byte-order "
     "mark: the programs count bytes, not characters",
     cured, kept, {"form", "┌──┐\r\n"}},
    {check_id::control_byte, "control-byte", warning, any,
     "the drawn text of a screen row holds a byte 0x01 to 0x1F or 0x7F, which a console acts on "
     "instead of showing",
     cured, kept, {"form", "Name:\x1b\r\n"}},
    // A no-break space after the label: the 4-column field at (9,1) that
    // the entry file seems to mark is one of 5 at (8,1).
    {check_id::invisible_blank, "invisible-blank", warning, any,
     "a byte 0xFF, which a UTF-8 no-break space (U+00A0) becomes, stands in the drawn text of a "
     "screen row or in a data field of the entry file: it shows as a blank, so a field is one "
     "wider or one off, or text paints nothing",
     uncured, kept, {"form", "  Name:\r\n", "  Name:\xFF____\r\n"}},
    {check_id::pascal_quote, "pascal-quote", warning, dialect_choice::pascal,
     "the drawn text holds an apostrophe that is not one of a doubled pair: it ends the Pascal "
     "string",
     cured, kept, {"form", "  Customer's name:\r\n"}},
    {check_id::pascal_shift, "pascal-shift", note, dialect_choice::pascal,
     "the drawn text holds a doubled apostrophe, which Pascal shows as one, so the rest of the "
     "row is painted one column left and fields right of it are listed one column off",
     cured, kept, {"form", "  Customer''s name:\r\n"}},
    {check_id::c_quote, "c-quote", warning, dialect_choice::c,
     "the drawn text holds a \" that is not the second byte of a \\\" pair, or a \\ that is not "
     "the first byte of a \\\" or \\\\ pair (pairs read from the left)",
     cured, kept, {"form", "  Say \"cheese\"\r\n"}},
    {check_id::c_shift, "c-shift", note, dialect_choice::c,
     "the drawn text holds \\\" or \\\\, which C shows as one character, so the rest of the row "
     "is painted one column left and fields right of it are listed one column off",
     cured, kept, {"form", "  Path: C:\\\\DOS\r\n"}},
    // The example's ?? and ! are written apart, lest a compiler warn of a trigraph.
    {check_id::c_trigraph, "c-trigraph", warning, dialect_choice::c,
     "the drawn text holds ?? followed by one of = / ' ( ) ! < > -, which a C compiler in "
     "standard mode replaces by one character",
     cured, kept, {"form", "  Really??" "!\r\n"}},
    {check_id::bottom_right, "bottom-right", warning, any,
     "row 25's drawn text reaches column 80: writing that cell scrolls an 80 by 25 console up "
     "one line",
     uncured, kept,  // 80 equals signs on row 25
     {"form", PANEL_BLANK_24
              "================================================================================"
              "\r\n"}},
    {check_id::name, "name", warning, any,
     "the name followed by Screen (Pascal) or _screen (C) is not an identifier of ASCII "
     "letters, digits and underscores that does not start with a digit (a directory or a hyphen "
     "in the name does that), or is longer than the 127 characters of a Free Pascal identifier; "
     "a Latin letter beyond ASCII, which gcc and clang take, is named for Pascal only",
     cured, kept, {"screens/cust", "  Name:\r\n"}},
    {check_id::entry_overlap, "entry-overlap", warning, any,
     "a data field covers a cell where the screen shows a letter or a digit: the entry file is "
     "shifted, or a label was changed in one file only",
     uncured, kept, {"form", "  Name:\r\n", "   Name: ____\r\n"}},
    {check_id::entry_row_25, "entry-row-25", warning, any,
     "row 25 of the entry file repeats a non-blank character of the screen's row 25 at the same "
     "place: that row is never compared with the screen, so the repeated text is listed as data "
     "fields",
     uncured, kept,
     {"form", PANEL_BLANK_24 "  Total:\r\n", PANEL_BLANK_24 "  Total: 999\r\n"}},
    {check_id::no_fields, "no-fields", note, any, "an entry file exists but marks no data field",
     cured, kept, {"form", "  Name:\r\n", "  Name:\r\n"}},
};

#undef PANEL_BLANK_24
#undef PANEL_BLANK_12
#undef PANEL_BLANK_4

// Whether each check stands at the index of its id, as info() takes it.
constexpr bool in_id_order() {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    if (static_cast<std::size_t>(table[i].id) != i) return false;
  }
  return true;
}
static_assert(in_id_order() && std::size(table) == std::size_t(check_id::no_fields) + 1);

}  // namespace check_table_detail

// Every check, in the order the manual lists them.
constexpr std::span<const check_info> all_checks() { return check_table_detail::table; }

// The check `id`.
constexpr const check_info& info(check_id id) {
  return check_table_detail::table[static_cast<std::size_t>(id)];
}

// The check a user calls `name`, or none when no check is called so.
constexpr std::optional<check_id> check_named(std::string_view name) {
  for (const check_info& check : all_checks()) {
    if (check.name == name) return check.id;
  }
  return std::nullopt;
}

// Whether panel generate's escaped code is free of what `id` finds.
constexpr bool cured_by_escaping(check_id id) { return info(id).cured_by_escaping; }

// Whether saving the painter's files changes what `id` finds.
constexpr bool changed_by_saving(check_id id) { return info(id).changed_by_saving; }

}  // namespace inspect
