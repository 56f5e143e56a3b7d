/*
 * Decides what each position of a field's mask accepts: place_at() classes the position,
 * place_takes() tests a typed byte against that class, and field_mask() cuts the mask out of the
 * entry grid.
 */
#include "emit/field_masks.h"

#include <algorithm>

#include "charset/cp437.h"

bool mask_has_places(std::string_view mask) {
  return std::any_of(mask.begin(), mask.end(), is_place_mark);
}

mask_place place_at(std::string_view mask, std::size_t at) {
  // This comes before the bounds check because a mask without places takes any character even past
  // its end. In --:-- every position is a place; in 99/99/99 position 2 is a literal.
  if (!mask_has_places(mask)) return mask_place::any;
  if (at >= mask.size()) return mask_place::literal;
  switch (mask[at]) {
    case '9': return mask_place::digit;
    case 'A':
    case 'a': return mask_place::letter;
    case 'X':
    case 'x':
    case '_': return mask_place::any;
    default: return mask_place::literal;
  }
}

bool place_takes(mask_place kind, unsigned char byte) {
  if (cp437::is_control_byte(byte)) return false;
  switch (kind) {
    case mask_place::digit: return byte >= '0' && byte <= '9';
    case mask_place::letter: return cp437::is_letter(byte);
    case mask_place::any: return true;
    case mask_place::literal: return false;
  }
  return false;
}

std::string field_mask(const layout_grid& entry, const data_field& field) {
  // Columns count from 1, hence the - 1: column 7 with width 8 copies offsets 6 to 13. The row's
  // length is not consulted, so the field must lie within the row's storage.
  return std::string(entry.row_text(field.row) + field.column - 1, static_cast<std::size_t>(field.width));
}
