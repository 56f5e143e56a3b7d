/*
 * Turns the isolated entry grid into a list of fields, each with its mask and a name that is an
 * identifier. form_fields() walks the fields in reading order; for each it takes a given name, or
 * reads the label from the screen with field_label() and reduces it with name_from_label(). Two
 * things carry over from field to field: the set of names in use, and the last stem with its
 * number, which names fields that have no label.
 */
#include "emit/form_fields.h"

#include <algorithm>
#include <set>

#include "charset/cp437.h"
#include "emit/field_masks.h"

namespace {

bool is_ascii_alnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The name that a field without a label of its own derives from the one
// before it: the same stem with the next number.
struct name_stem {
  std::string stem;
  int number = 1;
};

// `stem` with _NUMBER, the stem cut so that the whole stays within
// longest_field_name.
std::string with_number(const std::string& stem, int number) {
  std::string suffix = "_";
  suffix += std::to_string(number);
  // The suffix counts towards the limit: a stem of 40 characters with number 2 keeps 38 and gains
  // _2. Underscores left at the cut are dropped next, so that no double one appears.
  std::string cut = stem.substr(0, longest_field_name - suffix.size());
  while (!cut.empty() && cut.back() == '_') cut.pop_back();
  return cut + suffix;
}

std::string numbered(const std::string& stem, int number) {
  return number == 1 ? stem : with_number(stem, number);
}

// The first of `wanted`, wanted_2, wanted_3, ... that is not in `taken`.
std::string free_name(const std::string& wanted, const std::set<std::string>& taken) {
  if (!taken.contains(wanted)) return wanted;
  for (int number = 2;; ++number) {
    std::string name = with_number(wanted, number);
    if (!taken.contains(name)) return name;
  }
}

}  // namespace

std::string name_from_label(std::string_view label) {
  std::string name;
  bool gap = false;
  for (unsigned char c : label) {
    if (!is_ascii_alnum(c)) {
      // The underscore is only noted here and written before the next letter or digit, so bytes at
      // either end of the label leave none: "  (Phone)  " gives phone.
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    if (name.empty() && c >= '0' && c <= '9') name += 'f';
    name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // The cut may fall just behind an underscore, so trailing ones are removed after it, not before.
  if (name.size() > longest_field_name) name.resize(longest_field_name);
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::string field_label(const layout_grid& screen, const data_field& field,
                        const data_field* previous) {
  const char* text = screen.row_text(field.row);
  int length = screen.row_length(field.row);
  // For "Qty: 99  Price: 99.99" the first field covers columns 6 and 7, so the second label may
  // reach back to column 8. The second field starts at 17, and columns 8 to 16 trim down to
  // "Price".
  int start = previous != nullptr && previous->row == field.row ? previous->column + previous->width : 1;
  int first = field.column;  // the label's first column, found going left
  // Column first - 1 is text[first - 2]. The screen's row can end before the field does, and
  // columns past its end read as blanks.
  while (first > start && !cp437::is_line_drawing(static_cast<unsigned char>(
                              first - 1 <= length ? text[first - 2] : ' ')))
    --first;
  std::string label;
  for (int column = first; column < field.column; ++column)
    label += column <= length ? text[column - 1] : ' ';
  auto blank = [](char c) { return c == ' '; };
  while (!label.empty() && blank(label.back())) label.pop_back();
  // One colon goes, with the blanks on both sides of it, so "Name :" and "Name:" give the same
  // label.
  if (!label.empty() && label.back() == ':') label.pop_back();
  while (!label.empty() && blank(label.back())) label.pop_back();
  label.erase(label.begin(), std::find_if_not(label.begin(), label.end(), blank));
  return label;
}

std::vector<form_field> form_fields(const layout_grid& screen, const layout_grid& entry,
                                    std::span<const given_field_name> given) {
  std::vector<form_field> fields;
  std::set<std::string> taken;
  // Given names are reserved before the walk, so a label that makes the same name gets a number
  // even when its field comes first. They are then used as they stand, so the caller must keep
  // them distinct.
  for (const given_field_name& g : given) taken.insert(g.name);
  data_field_finder finder(entry);
  name_stem last;
  for (data_field place; finder.next(place);) {
    // Points into `fields`, so it is good only until the push_back() below.
    const data_field* previous = fields.empty() ? nullptr : &fields.back().place;
    auto named = std::find_if(given.begin(), given.end(), [&](const given_field_name& g) {
      return g.column == place.column && g.row == place.row;
    });
    std::string name;
    if (named != given.end()) {
      name = named->name;
      last = {name, 1};
    } else {
      std::string own = name_from_label(field_label(screen, place, previous));
      if (!own.empty()) {
        last = {own, 1};
      } else {
        // A form whose first field has no label still names it.
        if (last.stem.empty()) last.stem = "field";
        else ++last.number;
      }
      // `last` keeps the stem and number as asked for, not the name that was free. With two
      // "Name:" fields and then an unlabelled one, the third asks for name_2, finds it taken and
      // becomes name_2_2.
      name = free_name(numbered(last.stem, last.number), taken);
      taken.insert(name);
    }
    fields.push_back({place, field_mask(entry, place), name});
  }
  return fields;
}

std::optional<form_field> form_field_at(std::span<const form_field> fields, int column, int row) {
  for (const form_field& field : fields) {
    if (field.place.row == row && column >= field.place.column &&
        column < field.place.column + field.place.width)
      return field;
  }
  return std::nullopt;
}
