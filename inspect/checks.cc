#include "inspect/checks.h"

#include <algorithm>

#include "charset/cp437.h"
#include "inspect/finding_list.h"
#include "layout/byte_source.h"

namespace inspect {

namespace {

const check_info checks[] = {
    {"long-line", severity::warning, "a line wraps past column 80"},
    {"past-row-25", severity::warning, "text after the 25th row is never read"},
    {"after-ctrl-z", severity::warning, "text after the Ctrl-Z that ends the file"},
    {"zero-byte", severity::warning, "a zero byte ends its row's text"},
    {"utf8", severity::warning, "the file is UTF-8, not code page 437"},
    {"control-byte", severity::warning, "a control byte in the drawn text"},
    {"pascal-quote", severity::warning, "an apostrophe ends the Pascal string"},
    {"pascal-shift", severity::note, "a doubled apostrophe shifts the rest of the row"},
    {"c-quote", severity::warning, "a double quote or backslash breaks the C string"},
    {"c-shift", severity::note, "an escape pair shifts the rest of the row"},
    {"c-trigraph", severity::warning, "a trigraph that a C compiler replaces"},
    {"bottom-right", severity::warning, "row 25 reaches column 80 and scrolls the screen"},
    {"name", severity::warning, "the name does not make an identifier"},
    {"entry-overlap", severity::warning, "a data field covers the screen's letters or digits"},
    {"entry-row-25", severity::warning, "row 25 of the entry file repeats the screen"},
    {"no-fields", severity::note, "the entry file marks no data field"},
};

const check_info& info(std::string_view name) {
  return *std::find_if(std::begin(checks), std::end(checks),
                       [name](const check_info& c) { return name == c.name; });
}

bool is_dialect_check(std::string_view name, std::string_view prefix) {
  return name.starts_with(prefix);
}

}  // namespace

std::span<const check_info> all_checks() { return checks; }

bool is_check(std::string_view name) {
  return std::any_of(std::begin(checks), std::end(checks),
                     [name](const check_info& c) { return name == c.name; });
}

bool finding_list::wants(std::string_view check) const {
  if (options_.dialect == dialect_choice::pascal && is_dialect_check(check, "c-")) return false;
  if (options_.dialect == dialect_choice::c && is_dialect_check(check, "pascal-")) return false;
  return std::find(options_.ignore.begin(), options_.ignore.end(), check) == options_.ignore.end();
}

void finding_list::add(layout_part part, const layout_file& file, std::uint64_t offset,
                       std::string_view check, std::string text) {
  if (!wants(check)) return;
  findings_.push_back({part, file.name, file.position_of(offset), info(check).level,
                       std::string(check), std::move(text)});
}

void finding_list::add_whole(layout_part part, const layout_file& file, std::string_view check,
                             std::string text) {
  if (!wants(check)) return;
  findings_.push_back(
      {part, file.name, std::nullopt, info(check).level, std::string(check), std::move(text)});
}

std::string describe_byte(unsigned char byte) {
  static const char hex[] = "0123456789ABCDEF";
  if (cp437::is_control_byte(byte)) return {'0', 'x', hex[byte >> 4], hex[byte & 15]};
  return "'" + std::string(cp437::glyph_utf8(byte)) + "'";
}

std::vector<finding> run_checks(const layout_file& screen, const layout_file* entry,
                                std::string_view stem, const check_options& options) {
  finding_list list(options);
  check_file_bytes(list, layout_part::screen, screen);
  check_drawn_text(list, screen, stem);
  if (entry != nullptr) {
    check_file_bytes(list, layout_part::entry, *entry);
    check_entry(list, screen, *entry);
  }
  std::vector<finding>& found = list.findings();
  // Each check reports in file order; stable sorting keeps the order of
  // the checks for findings at one place.
  std::stable_sort(found.begin(), found.end(), [](const finding& a, const finding& b) {
    if (a.part != b.part) return a.part < b.part;
    if (a.where.has_value() != b.where.has_value()) return !a.where.has_value();
    if (!a.where) return false;
    if (a.where->line != b.where->line) return a.where->line < b.where->line;
    return a.where->column < b.where->column;
  });
  return std::move(found);
}

std::vector<finding> check_bytes(std::string_view stem, std::string_view screen,
                                 const std::string_view* entry, const check_options& options) {
  layout_file screen_file;
  screen_file.name = std::string(stem) + ".scr";
  memory_byte_source screen_source(screen);
  load_layout_file(screen_file, screen_source);
  if (entry == nullptr) return run_checks(screen_file, nullptr, stem, options);
  layout_file entry_file;
  entry_file.name = std::string(stem) + ".ent";
  memory_byte_source entry_source(*entry);
  load_layout_file(entry_file, entry_source);
  return run_checks(screen_file, &entry_file, stem, options);
}

std::string format_finding(const finding& f) {
  std::string line = f.file;
  if (f.where) line += ":" + std::to_string(f.where->line) + ":" + std::to_string(f.where->column);
  line += f.level == severity::warning ? ": warning: " : ": note: ";
  return line + f.text + " [" + f.check + "]";
}

bool has_warning(const std::vector<finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const finding& f) { return f.level == severity::warning; });
}

}  // namespace inspect
