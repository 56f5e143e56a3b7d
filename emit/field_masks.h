// Field masks: what the marks of a data field say may be typed into it.
// The marks as the entry file holds them are the field's mask; a 9 takes a
// digit, an A or a a letter, an X, an x or a _ any character, and where a
// mask has at least one of these its other characters are literals, shown
// and skipped. A mask with none of them (##### or nnnn) takes any character
// in every place. The runtimes that `panel runtime` writes follow the same
// rule in their own languages.
#pragma once

#include <string>
#include <string_view>

#include "layout/data_fields.h"
#include "layout/layout_grid.h"

// What one position of a mask takes.
enum class mask_place { digit, letter, any, literal };

// Whether `mark` is one of the characters that make a place: 9 A a X x _.
constexpr bool is_place_mark(char mark) {
  return mark == '9' || mark == 'A' || mark == 'a' || mark == 'X' || mark == 'x' || mark == '_';
}

// Whether `mask` holds at least one place mark, so that its other
// characters are literals.
bool mask_has_places(std::string_view mask);

// What position `at` (from 0) of `mask` takes; a position past its end is a
// literal blank when the mask has places, else a place for any character.
mask_place place_at(std::string_view mask, std::size_t at);

// Whether a place of `kind` takes the typed byte `byte` (code page 437). A
// control byte is a key, never a character, so no place takes one; a
// literal takes nothing.
bool place_takes(mask_place kind, unsigned char byte);

// The mask of `field`: its bytes in the isolated entry grid.
std::string field_mask(const layout_grid& entry, const data_field& field);
