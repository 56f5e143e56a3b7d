// libFuzzer target: any bytes as a screen file and, after the first "=ENT",
// an entry file. Loads both, isolates the fields, writes the procedure in
// both dialects and aborts when the output breaks what must always hold.
// Then loads both again as the checks do, told where every byte goes, and
// runs the checks: the grids must be the same and every finding must point
// at a byte of its file. Last, every row's string literal of panel
// generate, read back as a compiler reads it, must give the row's bytes, and
// the input read as UTF-8 must convert one character to one byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "charset/utf8_input.h"
#include "emit/screen_procedure.h"
#include "emit/string_literal.h"
#include "inspect/checks.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"

namespace {

constexpr std::string_view entry_marker = "=ENT";
constexpr std::string_view stem = "fuzz";

[[noreturn]] void fail(const char* what, std::string_view output) {
  std::fprintf(stderr, "broken: %s\n--- output ---\n%.*s\n", what, static_cast<int>(output.size()),
               output.data());
  std::abort();
}

void require(bool holds, const char* what, std::string_view output) {
  if (!holds) fail(what, output);
}

// Loads the files `chunk` bytes a read and writes the procedure.
std::string generate(std::string_view screen_bytes, const std::string_view* entry_bytes,
                     const output_dialect& dialect, std::size_t chunk = SIZE_MAX) {
  layout_grid screen;
  memory_byte_source screen_source(screen_bytes, chunk);
  load_layout(screen, screen_source);
  layout_grid entry;
  if (entry_bytes != nullptr) {
    memory_byte_source entry_source(*entry_bytes, chunk);
    load_layout(entry, entry_source);
    isolate_fields(entry, screen);
  }
  string_byte_sink sink;
  dos_text_output out(sink);
  bool written = write_screen_procedure(out, screen, entry_bytes ? &entry : nullptr, stem, dialect);
  if (!written || !out.flush()) std::abort();
  return sink.text;
}

// The text that `pattern` makes, with line ends as the output writes them.
std::string expand(std::string_view pattern, std::string_view text = {}) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 2) == "%s") {
      result += text;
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
  return at == line.size();
}

struct parsed_output {
  std::vector<std::vector<int>> pairs;   // column, row
  std::vector<std::string> texts;        // the text of each pair
  std::vector<std::vector<int>> fields;  // width, column, row
};

// Splits a drawing-pair template into its two lines.
std::pair<std::string_view, std::string_view> pair_lines(std::string_view pattern) {
  std::size_t end = pattern.find('\n');
  std::string_view move = pattern.substr(0, end);
  std::string_view text = pattern.substr(end + 1);
  return {move, text.substr(0, text.size() - 1)};
}

parsed_output check_output(const std::string& output, const output_dialect& dialect) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\n') require(i > 0 && output[i - 1] == '\r', "bare line feed", output);
    if (output[i] == '\r') require(i + 1 < output.size() && output[i + 1] == '\n', "bare CR", output);
    require(output[i] != '\0', "zero byte in the output", output);
  }
  std::string head = expand(dialect.procedure_head, stem);
  std::string tail = expand(dialect.procedure_tail, stem);
  require(output.size() >= head.size() + tail.size(), "output too short", output);
  require(output.compare(0, head.size(), head) == 0, "no procedure head", output);
  require(output.compare(output.size() - tail.size(), tail.size(), tail) == 0, "no tail", output);

  std::vector<std::string_view> lines;
  std::string_view body(output);
  body = body.substr(head.size(), body.size() - head.size() - tail.size());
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
  field_pattern.remove_suffix(1);
  std::vector<int> numbers;
  std::size_t line = 0;
  for (; line < lines.size() && match_numbers(lines[line], move_pattern, numbers); line += 2) {
    require(line + 1 < lines.size(), "cursor move without text", output);
    std::string_view text = lines[line + 1];
    require(text.size() >= text_open.size() + text_close.size() && text.starts_with(text_open) &&
                text.ends_with(text_close),
            "malformed text output", output);
    text = text.substr(text_open.size(), text.size() - text_open.size() - text_close.size());
    int column = numbers[0], row = numbers[1];
    require(column >= 1 && column <= 80 && row >= 1 && row <= 25, "pair out of range", output);
    require(parsed.pairs.empty() || parsed.pairs.back()[1] < row, "rows out of order", output);
    require(!text.empty() && text[0] != ' ', "text starts with a blank", output);
    require(column + static_cast<int>(text.size()) - 1 <= 80, "text overruns its row", output);
    parsed.pairs.push_back(numbers);
    parsed.texts.emplace_back(text);
  }
  for (std::size_t first = line; line < lines.size(); ++line) {
    std::string_view field_line = lines[line];
    if (line == first) {
      require(field_line.starts_with(dialect.field_heading), "no heading before the fields", output);
      field_line.remove_prefix(std::string_view(dialect.field_heading).size());
    }
    require(match_numbers(field_line, field_pattern, numbers), "malformed field line", output);
    int width = numbers[0], column = numbers[1], row = numbers[2];
    require(width >= 1 && column >= 1 && row >= 1 && row <= 25 && column + width - 1 <= 80,
            "field out of range", output);
    if (!parsed.fields.empty()) {
      const std::vector<int>& last = parsed.fields.back();
      bool after = row > last[2] || (row == last[2] && column > last[1] + last[0]);
      require(after, "fields overlap or out of reading order", output);
    }
    parsed.fields.push_back(numbers);
  }
  return parsed;
}

// Whether `where` names a byte of `bytes`.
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

void check_observed_load(std::string_view screen_bytes, const std::string_view* entry_bytes) {
  inspect::layout_file files[2];
  std::string_view bytes[2] = {screen_bytes, entry_bytes ? *entry_bytes : std::string_view()};
  int count = entry_bytes ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    memory_byte_source source(bytes[i]);
    inspect::load_layout_file(files[i], source);
    layout_grid plain;
    memory_byte_source plain_source(bytes[i]);
    load_layout(plain, plain_source);
    require(std::memcmp(plain.cells, files[i].grid.cells, sizeof plain.cells) == 0,
            "the observed load differs", bytes[i]);
    files[i].name = i == 0 ? "fuzz.scr" : "fuzz.ent";
  }
  for (const inspect::finding& f :
       inspect::run_checks(files[0], entry_bytes ? &files[1] : nullptr, {stem, "", stem}, {})) {
    std::string_view file = bytes[f.part == inspect::layout_part::screen ? 0 : 1];
    require(f.file == files[f.part == inspect::layout_part::screen ? 0 : 1].name,
            "finding names another file", f.file);
    require(!f.where || inside(file, *f.where), "finding points outside its file",
            inspect::format_finding(f));
  }
}

// Reads a Pascal string constant as a compiler does: quoted runs with ''
// for one apostrophe, and #N character constants. False if malformed.
bool read_pascal_literal(std::string_view literal, std::string& text) {
  text.clear();
  std::size_t i = 0;
  while (i < literal.size()) {
    if (literal[i] == '#') {
      int value = 0;
      std::size_t start = ++i;
      while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9') value = value * 10 + (literal[i++] - '0');
      if (i == start || value > 255) return false;
      text += static_cast<char>(value);
    } else if (literal[i] == '\'') {
      for (++i;; ++i) {
        if (i >= literal.size()) return false;
        if (literal[i] == '\'') {
          if (i + 1 < literal.size() && literal[i + 1] == '\'') {
            text += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        if (static_cast<unsigned char>(literal[i]) < 0x20 || literal[i] == 0x7F) return false;
        text += literal[i];
      }
    } else {
      return false;
    }
  }
  return true;
}

// Reads a C string literal as a compiler in standard mode does: no trigraph
// may stand in it, and the escapes are \", \\, \? and three octal digits.
bool read_c_literal(std::string_view literal, std::string& text) {
  text.clear();
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return false;
  literal = literal.substr(1, literal.size() - 2);
  if (literal.find("??") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    char c = literal[i];
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i >= literal.size()) return false;
    c = literal[i];
    if (c == '"' || c == '\\' || c == '?') {
      text += c;
    } else if (i + 2 < literal.size() && c >= '0' && c <= '3') {
      int value = 0;
      for (int digit = 0; digit < 3; ++digit, ++i) {
        if (literal[i] < '0' || literal[i] > '7') return false;
        value = value * 8 + (literal[i] - '0');
      }
      --i;
      text += static_cast<char>(value);
    } else {
      return false;
    }
  }
  return true;
}

void check_literals(std::string_view screen_bytes) {
  layout_grid screen;
  memory_byte_source source(screen_bytes);
  load_layout(screen, source);
  literal_buffer buffer;
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string_view drawn(screen.row_text(row), screen.row_length(row));
    if (drawn.empty()) continue;
    for (high_bytes high : {high_bytes::as_they_stand, high_bytes::escaped}) {
      std::string_view pascal = pascal_literal(drawn, high, buffer);
      require(read_pascal_literal(pascal, text) && text == drawn, "Pascal literal reads back wrong", pascal);
      bool ascii = true;
      for (char c : pascal) ascii &= static_cast<unsigned char>(c) < 0x80;
      require(ascii || high == high_bytes::as_they_stand, "--ascii Pascal literal is not ASCII", pascal);
      std::string_view c = c_literal(drawn, high, buffer);
      require(read_c_literal(c, text) && text == drawn, "C literal reads back wrong", c);
      for (char b : c) ascii &= static_cast<unsigned char>(b) < 0x80;
      require(ascii || high == high_bytes::as_they_stand, "--ascii C literal is not ASCII", c);
    }
  }
}

void check_utf8_conversion(std::string_view bytes) {
  std::vector<std::size_t> origins;
  cp437::utf8_conversion converted = cp437::from_utf8(bytes, layout_can_hold, &origins);
  require(origins.size() == converted.bytes.size(), "a character made other than one byte", bytes);
  for (std::size_t i = 1; i < origins.size(); ++i)
    require(origins[i] > origins[i - 1], "characters out of order", bytes);
  if (cp437::is_utf8_text(bytes))
    require(converted.failed != cp437::utf8_conversion::problem::invalid, "UTF-8 text read as invalid", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t marker = input.find(entry_marker);
  std::string_view screen = input.substr(0, marker);
  std::string_view entry;
  if (marker != std::string_view::npos) entry = input.substr(marker + entry_marker.size());
  const std::string_view* entry_given = marker != std::string_view::npos ? &entry : nullptr;

  std::string pascal = generate(screen, entry_given, pascal_dialect);
  std::string c = generate(screen, entry_given, c_dialect);
  parsed_output pascal_parsed = check_output(pascal, pascal_dialect);
  parsed_output c_parsed = check_output(c, c_dialect);
  require(pascal_parsed.pairs == c_parsed.pairs && pascal_parsed.texts == c_parsed.texts &&
              pascal_parsed.fields == c_parsed.fields,
          "the dialects disagree", pascal + c);
  // Read again in short pieces, as from a pipe: nothing may change.
  std::size_t chunk = size % 7 + 1;
  require(generate(screen, entry_given, pascal_dialect, chunk) == pascal, "second load differs",
          pascal);
  check_observed_load(screen, entry_given);
  check_literals(screen);
  check_utf8_conversion(input);
  return 0;
}
