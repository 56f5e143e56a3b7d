/*
 * Runs the checks over a loaded screen file and an optional entry file and turns the outcome into
 * sorted findings and printable lines. check_bytes loads raw bytes and passes on to run_checks,
 * which hands one finding_list to the check functions in turn; its add and add_whole drop what the
 * options leave out, so the sort at the end sees wanted findings only.
 */
#include "inspect/checks.h"

#include <algorithm>

#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "inspect/finding_list.h"
#include "layout/byte_source.h"

namespace inspect {

bool finding_list::wants(check_id check) const {
  // The dialect rules a check out only when both sides name one and they differ: c_quote is
  // dropped for pascal but kept for both.
  dialect_choice only = info(check).dialect;
  if (only != dialect_choice::both && options_.dialect != dialect_choice::both &&
      only != options_.dialect)
    return false;
  return std::find(options_.ignore.begin(), options_.ignore.end(), check) == options_.ignore.end();
}

void finding_list::add(layout_part part, const layout_file& file, std::uint64_t offset,
                       check_id check, std::string text) {
  if (!wants(check)) return;
  findings_.push_back(
      {part, file.name, file.position_of(offset), info(check).level, check, std::move(text)});
}

void finding_list::add_whole(layout_part part, const layout_file& file, check_id check,
                             std::string text) {
  if (!wants(check)) return;
  findings_.push_back({part, file.name, std::nullopt, info(check).level, check, std::move(text)});
}

std::string describe_byte(unsigned char byte) {
  static const char hex[] = "0123456789ABCDEF";
  // The byte is unsigned, so the shift gives 0 to 15: 0x1B becomes hex[1] and hex[11], written
  // 0x1B.
  if (cp437::is_control_byte(byte)) return {'0', 'x', hex[byte >> 4], hex[byte & 15]};
  return std::string("'").append(cp437::glyph_utf8(byte)).append("'");
}

std::vector<finding> run_checks(const layout_file& screen, const layout_file* entry,
                                const screen_name& name, const check_options& options) {
  finding_list list(options);
  check_file_bytes(list, layout_part::screen, screen);
  check_drawn_text(list, screen, name);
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
    // Neither has a position, so they tie; this must come before the lines that dereference where.
    if (!a.where) return false;
    if (a.where->line != b.where->line) return a.where->line < b.where->line;
    return a.where->column < b.where->column;
  });
  // found is a reference into the list, so without the move the vector would be copied; the list
  // is not used again.
  return std::move(found);
}

std::vector<finding> check_bytes(const screen_name& name, std::string_view screen,
                                 const std::string_view* entry, const check_options& options) {
  // The findings hold their own strings, so they outlive the layout files, which end with this
  // function.
  layout_file screen_file;
  screen_file.name = std::string(name.stem) + ".scr";
  memory_byte_source screen_source(screen);
  load_layout_file(screen_file, screen_source);
  if (entry == nullptr) return run_checks(screen_file, nullptr, name, options);
  layout_file entry_file;
  entry_file.name = std::string(name.stem) + ".ent";
  memory_byte_source entry_source(*entry);
  load_layout_file(entry_file, entry_source);
  return run_checks(screen_file, &entry_file, name, options);
}

std::string format_finding(const finding& f) {
  std::string line = cp437::shown_text(f.file);
  if (f.where) line.append(":").append(std::to_string(f.where->line)).append(":")
                  .append(std::to_string(f.where->column));
  line += f.level == severity::warning ? ": warning: " : ": note: ";
  return line + cp437::shown_text(f.text) + " [" + std::string(info(f.check).name) + "]";
}

// An empty list, or one of notes only, gives false.
bool has_warning(const std::vector<finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const finding& f) { return f.level == severity::warning; });
}

}  // namespace inspect
