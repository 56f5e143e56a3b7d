// The checks of what the screen's rows turn into: the text that Write and
// cputs output as it stands, and the procedure's name.
#include <string>

#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "emit/identifier.h"
#include "emit/output_dialect.h"
#include "inspect/finding_list.h"

namespace inspect {

namespace {

// The text one row's Write or cputs outputs, and where it starts.
struct drawn_row {
  int row;
  int first_column;
  // Points into the grid's own cells, so the grid must outlive this and stay unchanged.
  std::string_view text;
};

// For a row that holds "   Name" this gives column 4 and "Name". A row of blanks gives column 0
// and an empty text, which the caller must skip before it turns an index into a column.
drawn_row drawn_text(const layout_grid& grid, int row) {
  layout_grid::drawn_part drawn = grid.drawn(row);
  return {row, drawn.column, drawn.text};
}

// Reports the byte at index `i` of the drawn row.
struct reporter {
  finding_list& list;
  const layout_file& screen;
  const drawn_row& drawn;

  void operator()(std::size_t i, check_id check, std::string text) const {
    // Index 0 is the first non-blank byte, not column 1: in a text that starts at column 5, index
    // 3 is column 8.
    int column = drawn.first_column + static_cast<int>(i);
    list.add(layout_part::screen, screen, screen.record.cell_offset(drawn.row, column), check,
             std::move(text));
  }
};

// Words the finding for a pair that compiles but prints as one character. A drawn It''s fills five
// cells while Pascal writes It's, so the s lands in column 4 instead of 5.
std::string shift_text(std::string_view pair, std::string_view shown, std::string_view language,
                       int row) {
  return std::string(pair) + " shows as " + std::string(shown) + " in " + std::string(language) +
         ", so the rest of row " + std::to_string(row) +
         " is painted one column left of where it is drawn and fields right of it are listed "
         "one column off";
}

void check_control_bytes(const drawn_row& drawn, const reporter& report) {
  for (std::size_t i = 0; i < drawn.text.size(); ++i) {
    // Where plain char is signed, bytes from 0x80 up would be negative without the cast.
    unsigned char byte = static_cast<unsigned char>(drawn.text[i]);
    if (cp437::is_control_byte(byte)) {
      report(i, check_id::control_byte,
             "control byte " + describe_byte(byte) +
                 " is written as it stands, and a console acts on it instead of showing it; "
                 "draw a printable character here");
    }
  }
}

// The rows are searched for the few bytes each check is about (find() is
// memchr), not walked byte by byte.
void check_invisible_blanks(const drawn_row& drawn, const reporter& report) {
  std::string_view text = drawn.text;
  // Code page 437's no-break space. It looks like a blank but is not equal to ' ', so the grid
  // takes it for drawn text, even at the start of a row.
  constexpr char invisible = '\xFF';
  for (std::size_t i = text.find(invisible); i != std::string_view::npos;
       i = text.find(invisible, i + 1)) {
    report(i, check_id::invisible_blank,
           std::string(invisible_blank_text) +
               ", so the row's text writes it over what is there; put a blank here");
  }
}

// Pairs up apostrophes from the left, as a Pascal compiler does. Three in a row are therefore a
// pair, reported as a shift, and a single one that ends the string.
void check_pascal(const drawn_row& drawn, const reporter& report) {
  std::string_view text = drawn.text;
  for (std::size_t i = text.find('\''); i != std::string_view::npos; i = text.find('\'', i + 1)) {
    if (i + 1 < text.size() && text[i + 1] == '\'') {
      report(i, check_id::pascal_shift, shift_text("''", "one apostrophe", "Pascal", drawn.row));
      // Steps onto the second half of the pair, so that the next search starts after it and does
      // not take it for a new apostrophe.
      ++i;
    } else {
      report(i, check_id::pascal_quote,
             "this apostrophe ends the Pascal string, so Write('...') does not compile; draw '' "
             "where the screen shows one");
    }
  }
}

// Goes byte by byte because what a character means depends on the one before it. In \\" the first
// backslash takes the second, which is a shift, and the quote is then left unescaped and gets its
// own finding.
void check_c(const drawn_row& drawn, const reporter& report) {
  std::string_view text = drawn.text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The zero stands for "nothing follows"; it cannot be mistaken for a drawn byte, since a row's
    // text ends at its first zero.
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == '"' || next == '\\')) {
      report(i, check_id::c_shift,
             shift_text(next == '"' ? "\\\"" : "\\\\", next == '"' ? "one \"" : "one \\", "C",
                        drawn.row));
      ++i;
    } else if (text[i] == '\\') {
      // A drawn C:\new, for example, would output a line feed in place of \n.
      report(i, check_id::c_quote,
             i + 1 == text.size()
                 ? "this backslash at the end of the row joins the C string to the next line; "
                   "draw \\\\ where the screen shows one"
                 : "this backslash starts a C escape that changes the text; draw \\\\ where the "
                   "screen shows one");
    } else if (text[i] == '"') {
      report(i, check_id::c_quote,
             "this double quote ends the C string, so cputs(\"...\") does not compile; draw \\\" "
             "where the screen shows one");
    }
  }
}

void check_trigraphs(const drawn_row& drawn, const reporter& report) {
  std::string_view text = drawn.text;
  for (std::size_t i = text.find('?'); i != std::string_view::npos && i + 2 < text.size();
       i = text.find('?', i + 1)) {
    if (text[i + 1] != '?') continue;
    if (std::string_view("=/'()!<>-").find(text[i + 2]) == std::string_view::npos) continue;
    report(i, check_id::c_trigraph,
           std::string("'").append(text.substr(i, 3)) +
               "' is a trigraph, which a C compiler in standard mode replaces by one character; "
               "keep the two '?' apart");
  }
}

// Why Free Pascal rejects the procedure name that panelpas makes of `name`,
// or ""; `name` is an identifier.
std::string pascal_problem(std::string_view name) {
  return pascal_name_problem(name, pascal_dialect, false);
}

// Sorts the stem into one of three cases and adds at most one finding: an ASCII identifier that
// Pascal may still refuse, a name only the C compilers take, or a name neither language takes. The
// order matters, as the later cases rely on the earlier tests having failed.
void check_name(finding_list& list, const layout_file& screen, const screen_name& name) {
  if (is_identifier(name.stem)) {
    if (!list.looks_at(dialect_choice::pascal)) return;
    std::string problem = pascal_problem(name.stem);
    if (!problem.empty())
      list.add_whole(layout_part::screen, screen, check_id::name,
                     "the generated Pascal does not compile: " + problem);
    return;
  }
  const std::string ascii_name =
      "give the files a name of ASCII letters, digits and underscores that does not start with a "
      "digit";
  if (is_identifier(name.stem, identifier_letters::c_compilers)) {
    // A Latin letter beyond ASCII: only Pascal is the worse for it.
    if (!list.looks_at(dialect_choice::pascal)) return;
    // `at` is the byte where the refused letter starts. Decoding from there gives its length, so a
    // letter of several UTF-8 bytes is quoted whole.
    std::size_t at = check_identifier(name.stem).at;
    std::string_view letter = name.stem.substr(at, cp437::decode_utf8(name.stem.substr(at)).length);
    list.add_whole(layout_part::screen, screen, check_id::name,
                   std::string("'").append(cp437::shown_text(name.stem)).append("' holds '") +
                       cp437::shown_text(letter) + "', which Free Pascal takes in no identifier, so the Pascal code does not "
                       "compile (gcc and clang take it in the C code); " + ascii_name);
    return;
  }
  // The cd advice is given only if the base name alone would pass in both languages; otherwise the
  // files need another name. is_identifier() must come before pascal_problem(), which expects an
  // identifier.
  std::string advice =
      !name.folder.empty() && is_identifier(name.base) && pascal_problem(name.base).empty()
          ? "run the program from the screen's folder: cd " + cp437::shown_text(name.folder) +
                " && panelpas " + std::string(name.base)
          : ascii_name;
  // No dialect is asked about here, because the name fails in C as well as in Pascal.
  list.add_whole(layout_part::screen, screen, check_id::name,
                 std::string("'").append(cp437::shown_text(name.stem)) +
                     "' followed by 'Screen' or '_screen' is not a Pascal or C identifier, so the "
                     "generated code does not compile; " + advice);
}

}  // namespace

// Runs the text checks row by row from the top, then checks the name once for the whole file. The
// checks are independent of each other, so one byte may get several findings.
void check_drawn_text(finding_list& list, const layout_file& screen, const screen_name& name) {
  for (int row = 1; row <= screen_rows; ++row) {
    drawn_row drawn = drawn_text(screen.grid, row);
    // A row of blanks outputs nothing, and its column of 0 would give the reporter no valid cell.
    if (drawn.text.empty()) continue;
    reporter report{list, screen, drawn};
    check_control_bytes(drawn, report);
    check_invisible_blanks(drawn, report);
    check_pascal(drawn, report);
    check_c(drawn, report);
    check_trigraphs(drawn, report);
    // The last column written is the first plus the length less one: ten bytes from column 71 end
    // at 71 + 10 - 1 = 80. Trailing blanks count, as they are output too.
    if (row == screen_rows && drawn.first_column + static_cast<int>(drawn.text.size()) - 1 ==
                                  screen_columns) {
      report(drawn.text.size() - 1, check_id::bottom_right,
             "row 25 reaches column 80: writing its last cell scrolls an 80 by 25 console up "
             "one line; leave column 80 of row 25 empty");
    }
  }
  check_name(list, screen, name);
}

}  // namespace inspect
