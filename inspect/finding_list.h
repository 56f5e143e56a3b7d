// What the checks share: the list they add their findings to, which drops
// the checks that the options switch off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/checks.h"

namespace inspect {

class finding_list {
 public:
  explicit finding_list(const check_options& options) : options_(options) {}

  // Whether `check` runs under the options.
  bool wants(check_id check) const;
  // Whether the options look at the code of `dialect` (pascal or c).
  bool looks_at(dialect_choice dialect) const {
    return options_.dialect == dialect_choice::both || options_.dialect == dialect;
  }
  // A finding at the byte at `offset` of `file`.
  void add(layout_part part, const layout_file& file, std::uint64_t offset, check_id check,
           std::string text);
  // A finding about the whole file.
  void add_whole(layout_part part, const layout_file& file, check_id check, std::string text);

  std::vector<finding>& findings() { return findings_; }

 private:
  const check_options& options_;
  std::vector<finding> findings_;
};

// How a finding's text names a byte: its glyph in quotes, or its value
// in hex for a control byte.
std::string describe_byte(unsigned char byte);

// What a finding of invisible-blank says a byte 0xFF is, before what it does.
inline constexpr std::string_view invisible_blank_text =
    "byte 0xFF looks like a blank but is a character (what a no-break space, U+00A0, becomes)";

// The checks of each kind, over one file or the two together.
void check_file_bytes(finding_list& list, layout_part part, const layout_file& file);
void check_drawn_text(finding_list& list, const layout_file& screen, const screen_name& name);
void check_entry(finding_list& list, const layout_file& screen, const layout_file& entry);

}  // namespace inspect
