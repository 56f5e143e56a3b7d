/*
 * Reads generated procedures back into numbers and text, and aborts through fail() at the first
 * broken rule. check_procedure strips the dialect's head and tail, reads the lines between them as
 * drawing pairs and then fields, and returns both as a parsed_output. check_panel_file takes such
 * a result as `classic`, renders the grids itself, peels off the file's head, tail and field data,
 * and hands the remainder to check_procedure so that the two results can be compared. Expected
 * bytes come from the dialect's templates through expand(), and the literal readers undo the
 * quoting of the texts.
 */
#include "fuzz/output_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "emit/dos_text_output.h"
#include "emit/string_byte_sink.h"
#include "layout/data_fields.h"

namespace fuzz {

void fail(const char* what, std::string_view detail) {
  // A string_view need not end in a zero byte, so the precision bounds the print; it has to be an
  // int, hence the cast.
  std::fprintf(stderr, "broken: %s\n--- output ---\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

bool inside(std::string_view bytes, const inspect::file_position& where) {
  std::size_t line_start = 0;
  for (std::uint64_t line = 1; line < where.line; ++line) {
    std::size_t feed = bytes.find('\n', line_start);
    if (feed == std::string_view::npos) return false;
    line_start = feed + 1;
  }
  std::size_t feed = bytes.find('\n', line_start);
  std::size_t line_end = feed == std::string_view::npos ? bytes.size() : feed + 1;
  return where.column >= 1 && where.column <= line_end - line_start;
}

namespace {

// `pattern` with each %s and %d replaced by the next of `args`, and its line
// ends as CR LF: written here apart from the writer, by the templates alone.
std::string expand(std::string_view pattern, std::initializer_list<std::string> args = {}) {
  std::string result;
  const std::string* next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the arguments run out, a placeholder is copied as it stands. Arguments go in whole and
    // are not scanned again.
    if ((pattern.substr(i, 2) == "%s" || pattern.substr(i, 2) == "%d") && next != args.end()) {
      result += *next++;
      ++i;
    } else if (pattern[i] == '\n') {
      result += "\r\n";
    } else {
      result += pattern[i];
    }
  }
  return result;
}

// Reads the decimal number at `at`, moving past it; -1 if there is none.
int read_number(std::string_view line, std::size_t& at) {
  int value = 0;
  std::size_t start = at;
  // Stopping after four digits keeps the value far from overflow. Of "12345" it reads 1234 and
  // leaves the 5, which the pattern's next character then has to match.
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 4)
    value = value * 10 + (line[at++] - '0');
  return at == start ? -1 : value;
}

// Matches `line` against `pattern`, whose %d stand for numbers; the numbers
// go to `numbers`. The pattern must hold no line end.
bool match_numbers(std::string_view line, std::string_view pattern, std::vector<int>& numbers) {
  numbers.clear();
  std::size_t at = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 2) == "%d") {
      int value = read_number(line, at);
      if (value < 0) return false;
      numbers.push_back(value);
      ++i;
    } else if (at >= line.size() || line[at++] != pattern[i]) {
      return false;
    }
  }
  // The line must be used up too, so trailing bytes fail the match. On failure `numbers` may hold
  // the values read so far.
  return at == line.size();
}

// Splits a drawing-pair template into its two lines.
std::pair<std::string_view, std::string_view> pair_lines(std::string_view pattern) {
  std::size_t end = pattern.find('\n');
  std::string_view move = pattern.substr(0, end);
  std::string_view text = pattern.substr(end + 1);
  // Counts on the template's second line ending in a line feed, as the last byte is dropped
  // unseen. Both views point into the template.
  return {move, text.substr(0, text.size() - 1)};
}

// The text a pair writes, as the compiler reads the literal of `dialect`.
bool read_text(std::string_view literal, const output_dialect& dialect, std::string& text) {
  if (dialect.text_literal == pascal_literal) return read_pascal_literal(literal, text);
  if (dialect.text_literal == c_literal) return read_c_literal(literal, text);
  // Any other kind of literal is taken byte for byte, so this path cannot fail.
  text = literal;
  return true;
}

void check_line_ends(std::string_view output) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    // Together with the next check this leaves CR and LF only as pairs: "\r\r\n" fails at its
    // first CR.
    if (output[i] == '\n') require(i > 0 && output[i - 1] == '\r', "bare line feed", output);
    if (output[i] == '\r')
      require(i + 1 < output.size() && output[i + 1] == '\n', "bare CR", output);
    require(output[i] != '\0', "zero byte in the output", output);
  }
}

}  // namespace

parsed_output check_procedure(std::string_view output, const output_dialect& dialect,
                              std::string_view name) {
  check_line_ends(output);
  std::string head = expand(dialect.procedure_head, {std::string(name)});
  std::string tail = expand(dialect.procedure_tail, {std::string(name)});
  // Without this, head and tail could match while sharing bytes, and the length of the body below
  // would wrap around.
  require(output.size() >= head.size() + tail.size(), "output too short", output);
  require(output.starts_with(head), "no procedure head", output);
  require(output.ends_with(tail), "no tail", output);

  std::vector<std::string_view> lines;
  std::string_view body = output.substr(head.size(), output.size() - head.size() - tail.size());
  for (std::size_t start = 0; start < body.size();) {
    std::size_t end = body.find("\r\n", start);
    lines.push_back(body.substr(start, end - start));
    start = end + 2;
  }

  parsed_output parsed;
  auto [move_pattern, text_pattern] = pair_lines(dialect.drawing_pair);
  std::size_t text_at = text_pattern.find("%s");
  std::string_view text_open = text_pattern.substr(0, text_at);
  std::string_view text_close = text_pattern.substr(text_at + 2);
  std::string_view field_pattern(dialect.field_line);
  // The lines were split without their ends, so the template loses its line feed as well.
  field_pattern.remove_suffix(1);
  std::vector<int> numbers;
  std::string text;
  std::size_t line = 0;
  // The first line that is no cursor move ends the pairs; from there on each line is held to the
  // field template.
  for (; line < lines.size() && match_numbers(lines[line], move_pattern, numbers); line += 2) {
    require(line + 1 < lines.size(), "cursor move without text", output);
    std::string_view literal = lines[line + 1];
    // The size comes first for the same reason as with head and tail: the opening and closing
    // parts must not overlap.
    require(literal.size() >= text_open.size() + text_close.size() &&
                literal.starts_with(text_open) && literal.ends_with(text_close),
            "malformed text output", output);
    literal =
        literal.substr(text_open.size(), literal.size() - text_open.size() - text_close.size());
    require(read_text(literal, dialect, text), "the text literal does not read back", literal);
    int column = numbers[0], row = numbers[1];
    require(column >= 1 && column <= 80 && row >= 1 && row <= 25, "pair out of range", output);
    // Strictly rising rows also mean at most one pair for a row.
    require(parsed.pairs.empty() || parsed.pairs.back()[1] < row, "rows out of order", output);
    require(!text.empty() && text[0] != ' ', "text starts with a blank", output);
    // The last column counts: 10 bytes from column 71 end at 80 and pass, from column 72 they
    // fail.
    require(column + static_cast<int>(text.size()) - 1 <= 80, "text overruns its row", output);
    parsed.pairs.push_back(numbers);
    parsed.texts.push_back(text);
  }
  for (std::size_t first = line; line < lines.size(); ++line) {
    std::string_view field_line = lines[line];
    // Only the first field line carries the heading; it is cut off so that the same pattern fits
    // every field line.
    if (line == first) {
      require(field_line.starts_with(dialect.field_heading), "no heading before the fields",
              output);
      field_line.remove_prefix(std::string_view(dialect.field_heading).size());
    }
    require(match_numbers(field_line, field_pattern, numbers), "malformed field line", output);
    int width = numbers[0], column = numbers[1], row = numbers[2];
    require(width >= 1 && column >= 1 && row >= 1 && row <= 25 && column + width - 1 <= 80,
            "field out of range", output);
    if (!parsed.fields.empty()) {
      const std::vector<int>& last = parsed.fields.back();
      // `last` is width, column, row, so the sum is the first column past that field, and the next
      // one must start beyond it. After width 5 at column 10, which covers 10 to 14, column 15
      // fails and 16 passes.
      bool after = row > last[2] || (row == last[2] && column > last[1] + last[0]);
      require(after, "fields overlap or out of reading order", output);
    }
    parsed.fields.push_back(numbers);
  }
  return parsed;
}

namespace {

std::string write_file(const layout_grid& screen, const layout_grid* entry,
                       const output_dialect& dialect, const source_options& options,
                       line_ends ends) {
  string_byte_sink sink;
  dos_text_output out(sink, ends);
  bool written = write_panel_generate_file(out, screen, entry, "fuzz", dialect, options);
  // The flush has to succeed before the sink's text is read, and is not tried after a failed
  // write.
  require(written && out.flush(), "writing to a string failed", sink.text);
  return sink.text;
}

// The field data that the file must declare for `fields`, by the templates.
std::string expected_field_data(const output_dialect& dialect,
                                const std::vector<std::vector<int>>& fields) {
  // Must be the name that write_file and check_procedure are given, or the expected bytes cannot
  // match.
  const std::string name = "fuzz";
  std::string data = expand(dialect.field_type, {name}) +
                     expand(dialect.field_count, {name, std::to_string(fields.size())});
  // Without fields the data is the type, a count of 0 and an empty line, with no table.
  if (fields.empty()) return data + "\r\n";
  data += expand(dialect.field_table_head, {name, name, name});
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The separator goes between entries, so none follows the last.
    if (i != 0) data += expand(dialect.field_separator);
    data += expand(dialect.field_entry, {std::to_string(fields[i][0]), std::to_string(fields[i][1]),
                                         std::to_string(fields[i][2])});
  }
  return data + expand(dialect.field_table_tail) + "\r\n";
}

}  // namespace

void check_panel_file(const layout_grid& screen, const layout_grid* entry,
                      const output_dialect& dialect, const source_options& options,
                      const parsed_output& classic) {
  std::string file = write_file(screen, entry, dialect, options, line_ends::crlf);
  check_line_ends(file);
  if (options.high == high_bytes::escaped) {
    // The cast matters where char is signed: bytes from 0x80 would be negative there and pass the
    // comparison.
    for (char c : file)
      require(static_cast<unsigned char>(c) < 0x80, "--ascii output is not ASCII", file);
  }
  std::string head = expand(dialect.file_head, {"fuzz", "fuzz"});
  std::string tail = expand(dialect.file_tail, {"fuzz"});
  require(
      file.starts_with(head) && file.ends_with(tail) && file.size() >= head.size() + tail.size(),
      "no file head or tail", file);
  std::string_view rest(file);
  rest = rest.substr(head.size(), rest.size() - head.size() - tail.size());
  bool data = options.fields == field_forms::data || options.fields == field_forms::both;
  bool comments = options.fields == field_forms::comments || options.fields == field_forms::both;
  if (data) {
    std::string expected = expected_field_data(dialect, classic.fields);
    require(rest.starts_with(expected), "the field data differs from the field list", file);
    // The expected data includes its closing empty line, so what remains must begin right at the
    // procedure's head.
    rest.remove_prefix(expected.size());
  }
  parsed_output parsed = check_procedure(rest, dialect, "fuzz");
  parsed_output wanted = classic;
  // Without comments the procedure must list no fields, and a list that still appears makes the
  // comparison fail.
  if (!comments) wanted.fields.clear();
  require(parsed == wanted, "panel generate's procedure says other than the classic one", file);

  std::string lf = write_file(screen, entry, dialect, options, line_ends::lf);
  std::string unix_file;
  for (std::size_t i = 0; i < file.size(); ++i) {
    // Drops just the CR of each CR LF, so "a\r\nb" becomes "a\nb", and compares that with a second
    // rendering.
    if (file[i] != '\r' || i + 1 >= file.size() || file[i + 1] != '\n') unix_file += file[i];
  }
  require(lf == unix_file, "--lf changes more than the line ends", lf);
}

// Runs and character constants may follow each other directly: 'it''s'#65 reads as it'sA. An empty
// literal gives an empty text and true. After false, `text` may hold a part.
bool read_pascal_literal(std::string_view literal, std::string& text) {
  text.clear();
  std::size_t i = 0;
  while (i < literal.size()) {
    if (literal[i] == '#') {
      int value = 0;
      std::size_t start = ++i;
      while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9' && i - start < 4)
        value = value * 10 + (literal[i++] - '0');
      // Refuses a # without digits and values beyond one byte. The four-digit limit keeps the
      // value small, and a fifth digit fails as neither # nor apostrophe.
      if (i == start || value > 255) return false;
      text += static_cast<char>(value);
    } else if (literal[i] == '\'') {
      // Starts past the opening apostrophe and ends in one of two ways: a single apostrophe closes
      // the run, or the literal runs out and is malformed.
      for (++i;; ++i) {
        if (i >= literal.size()) return false;
        if (literal[i] == '\'') {
          if (i + 1 < literal.size() && literal[i + 1] == '\'') {
            text += '\'';
            // Steps onto the second apostrophe of the pair; the loop's own step then passes it.
            ++i;
            continue;
          }
          ++i;
          break;
        }
        // Control bytes may come only as #N. The cast lets bytes from 0x80 through where char is
        // signed.
        if (static_cast<unsigned char>(literal[i]) < 0x20 || literal[i] == 0x7F) return false;
        text += literal[i];
      }
    } else {
      return false;
    }
  }
  return true;
}

bool read_c_literal(std::string_view literal, std::string& text) {
  text.clear();
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return false;
  literal = literal.substr(1, literal.size() - 2);
  if (literal.find("??") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    char c = literal[i];
    // A bare quote here would end the literal early for a compiler.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash in last place would have escaped the closing quote.
    if (++i >= literal.size()) return false;
    c = literal[i];
    if (c == '"' || c == '\\' || c == '?') {
      text += c;
    } else if (i + 2 < literal.size() && c >= '0' && c <= '3') {
      // A first digit of at most 3 keeps the value within a byte, as \377 is 255. \101 gives 1*64
      // + 0*8 + 1 = 65, and a digit after the third is plain text.
      int value = 0;
      for (int digit = 0; digit < 3; ++digit, ++i) {
        if (literal[i] < '0' || literal[i] > '7') return false;
        value = value * 8 + (literal[i] - '0');
      }
      // The digit loop ends one past the escape, and the outer loop steps once more.
      --i;
      text += static_cast<char>(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace fuzz
