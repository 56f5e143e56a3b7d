// The fields of a form: each data field with its mask and a name that code
// can use, the name made from the field's label on the screen or given by
// the project file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/data_fields.h"
#include "layout/layout_grid.h"

// The longest name a field can have: what the Pascal runtime's record holds.
inline constexpr std::size_t longest_field_name = 40;

// One data field of a form.
struct form_field {
  data_field place;
  std::string mask;  // the field's marks, as the entry file holds them
  std::string name;  // an ASCII identifier, unique in the form

  bool operator==(const form_field&) const = default;
};

// A name the project gives the field that starts at (column, row).
struct given_field_name {
  int column;
  int row;
  std::string name;
};

// The identifier made of a label's text: ASCII letters and digits
// lowercased, every run of other bytes one _, no _ at either end, f before a
// leading digit, cut to longest_field_name. Empty when the label holds no
// ASCII letter or digit.
std::string name_from_label(std::string_view label);

// The label of `field` on `screen`: the text to its left on its row, back to
// the end of `previous` (the field before it, when on the same row), the
// nearest line-drawing character or the start of the row, with blanks and a
// trailing colon dropped.
std::string field_label(const layout_grid& screen, const data_field& field,
                        const data_field* previous);

// Every data field of the isolated `entry` grid in reading order, each
// with its mask and name: a given name where `given` names the field's
// first cell, else the name of its label; a field with no label of its own
// takes the name of the field before it with _2, _3 and so on; and a name
// that is taken already gets the first of _2, _3, ... that is free.
std::vector<form_field> form_fields(const layout_grid& screen, const layout_grid& entry,
                                    std::span<const given_field_name> given = {});

// The field of `fields` that covers (column, row), if any.
std::optional<form_field> form_field_at(std::span<const form_field> fields, int column, int row);
