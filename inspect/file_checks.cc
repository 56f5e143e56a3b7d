// The checks of one file's bytes: lines that wrap, text the loader never
// reads, zero bytes, and UTF-8 where code page 437 is read.
#include <cctype>
#include <string>

#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "charset/utf8_input.h"
#include "inspect/drawing_input.h"
#include "inspect/finding_list.h"
#include "layout/dos_text_input.h"

namespace inspect {

namespace {

constexpr char ctrl_z = 0x1A;

bool is_space(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

// The offset of the first byte from `from` on, before `ctrl_z_ends` stops it
// at a Ctrl-Z, that is neither a blank, a tab nor a line end; or no_offset.
std::uint64_t first_text(const std::string& bytes, std::uint64_t from, bool ctrl_z_ends) {
  for (std::uint64_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == ctrl_z) {
      if (ctrl_z_ends) return no_offset;
    } else if (!is_space(bytes[i])) {
      return i;
    }
  }
  return no_offset;
}

void check_long_lines(finding_list& list, layout_part part, const layout_file& file) {
  for (const load_record::wrap& wrap : file.record.wraps()) {
    // What goes past row 25 is the concern of past-row-25.
    if (wrap.row == screen_rows) continue;
    list.add(part, file, wrap.offset, check_id::long_line,
             "line is longer than 80 columns: from here it wraps onto row " +
                 std::to_string(wrap.row + 1) +
                 " and every later line lands one row lower; break or shorten the line");
  }
}

void check_unread_text(finding_list& list, layout_part part, const layout_file& file) {
  const load_record& record = file.record;
  if (record.end() == load_end::rows_complete) {
    std::uint64_t text = first_text(file.head, record.end_offset(), true);
    if (text != no_offset) {
      list.add(part, file, text, check_id::past_row_25,
               "text after the 25th row is never read: a screen has 25 rows; remove it or move "
               "it onto the screen");
    }
  } else if (record.end() == load_end::ctrl_z &&
             first_text(file.head, record.end_offset() + 1, false) != no_offset) {
    list.add(part, file, record.end_offset(), check_id::after_ctrl_z,
             "this Ctrl-Z ends the file, so the text after it is never read; remove the Ctrl-Z");
  } else if (record.end() == load_end::carriage_returns) {
    static_assert(carriage_return_limit == 1024 * 1024, "the texts of cr-run say 1 MiB");
    list.add(part, file, record.end_offset(), check_id::cr_run,
             "more than 1 MiB of carriage returns in a row: reading stops here, so nothing "
             "after them is read; remove the carriage returns");
  }
}

void check_zero_bytes(finding_list& list, layout_part part, const layout_file& file) {
  for (int row = 1; row <= screen_rows; ++row) {
    const char* cells = file.grid.row_text(row);
    for (int column = 1; column <= file.record.filled(row); ++column) {
      if (cells[column - 1] != '\0') continue;
      list.add(part, file, file.record.cell_offset(row, column), check_id::zero_byte,
               "a zero byte ends the text of row " + std::to_string(row) +
                   " here: nothing after it on the row is shown; put a blank here");
      break;
    }
  }
}

// `name` as a POSIX shell reads it back: as it stands when it holds nothing
// the shell acts on, else in single quotes.
std::string shell_word(std::string_view name) {
  bool plain = !name.empty() && name[0] != '-';
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._-+,@%=").find(c) == std::string_view::npos)
      plain = false;
  }
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Each character that turning the file into code page 437 cannot keep, at
// its place: what the file's author must redraw before the programs can read
// it as drawn.
void check_cp437_forms(finding_list& list, layout_part part, const layout_file& file,
                       std::string_view bytes) {
  // A byte-order mark is dropped, not turned into anything.
  std::size_t start = bytes.starts_with(cp437::utf8_byte_order_mark)
                          ? cp437::utf8_byte_order_mark.size()
                          : 0;
  for (std::size_t i = start; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::string_view character = bytes.substr(i, cp437::decode_utf8(bytes.substr(i)).length);
    if (std::string why = cp437_form_problem(character); !why.empty())
      list.add(part, file, i, check_id::utf8, std::move(why));
    i += character.size();
  }
}

void check_utf8(finding_list& list, layout_part part, const layout_file& file) {
  // Only a UTF-8 file read byte for byte: one read as UTF-8 was made code
  // page 437, whose bytes say nothing of UTF-8.
  if (file.columns != column_unit::characters) return;
  std::string_view bytes = file.head;
  // Past the read limit head is cut, perhaps within a sequence.
  std::size_t first = cp437::first_utf8_sequence(bytes, !file.whole);
  if (first == std::string_view::npos) return;
  cp437::utf8_char character = cp437::decode_utf8(bytes.substr(first));
  std::string_view sequence = bytes.substr(first, character.length);
  // A character that the next finding names for having no code page 437
  // form is not named here too.
  std::string what = character.code_point == 0xFEFF ? " (it starts with a byte-order mark)"
                     : !cp437_form_problem(sequence).empty()
                         ? ""
                         : " ('" + cp437::shown_text(sequence) + "' is " +
                               std::to_string(character.length) + " bytes)";
  list.add(part, file, first, check_id::utf8,
           "the file is UTF-8" + what +
               ", but the programs read code page 437 and count every byte as a column; "
               "convert it with panel convert --to=cp437 " + cp437::shown_text(shell_word(file.name)));
  if (!file.whole) bytes.remove_suffix(cp437::cut_utf8_tail(bytes));
  check_cp437_forms(list, part, file, bytes);
}

}  // namespace

void check_file_bytes(finding_list& list, layout_part part, const layout_file& file) {
  check_long_lines(list, part, file);
  check_unread_text(list, part, file);
  check_zero_bytes(list, part, file);
  check_utf8(list, part, file);
}

}  // namespace inspect
