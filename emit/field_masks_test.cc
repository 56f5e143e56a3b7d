/*
 * Pins the mask rules from three sides: the class of each position, the bytes each class accepts,
 * and the mask read back from an entry grid. The first two are tables whose rows are checked
 * independently, so a failure message names the mask or the byte concerned.
 */
#include "emit/field_masks.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/grid_from.h"

namespace {

// For each mask, what every position takes: d digit, l letter, * any, - literal.
TEST(field_masks, each_position_takes_what_its_mark_says) {
  struct mask_case {
    const char* mask;
    const char* places;
  };
  // The first row spells out its type because the loop deduces the list's element type from it;
  // the bare braces after it give nothing to deduce from.
  for (mask_case c : {mask_case{"999999", "dddddd"}, {"99/99/99", "dd-dd-dd"}, {"99999.99", "ddddd-dd"},
                      {"AAaa", "llll"}, {"XxX_", "****"}, {"(999) 999-9999", "-ddd--ddd-dddd"},
                      {"A9-x", "ld-*"},
                      // No place mark at all: every position takes anything.
                      {"#####", "*****"}, {"nnnn", "****"}, {"--:--", "*****"}}) {
    // One letter per position turns the whole mask into a string, so a mismatch shows where it
    // lies: 99/99/99 must give dd-dd-dd.
    std::string places;
    for (std::size_t at = 0; at < std::string(c.mask).size(); ++at) {
      switch (place_at(c.mask, at)) {
        case mask_place::digit: places += 'd'; break;
        case mask_place::letter: places += 'l'; break;
        case mask_place::any: places += '*'; break;
        case mask_place::literal: places += '-'; break;
      }
    }
    EXPECT_EQ(places, c.places) << c.mask;
  }
  // Past the end: a blank literal where there are places, else a place.
  EXPECT_EQ(place_at("99", 5), mask_place::literal);
  // The same position 5 gives the opposite answer here, as ## has no place mark and so no
  // literals.
  EXPECT_EQ(place_at("##", 5), mask_place::any);
}

TEST(field_masks, places_take_their_kind_of_byte_and_never_a_control_byte) {
  struct byte_case {
    unsigned char byte;
    bool digit, letter, any;
  };
  for (byte_case c : {byte_case{'0', true, false, true}, {'9', true, false, true}, {'a', false, true, true},
                      {'Z', false, true, true}, {' ', false, false, true}, {'/', false, false, true},
                      {0x80, false, true, true},    // Ç
                      {0x9A, false, true, true},    // Ü
                      {0x9B, false, false, true},   // ¢
                      {0xA4, false, true, true},    // ñ
                      {0xA6, false, false, true},   // ª
                      {0xE1, false, true, true},    // ß
                      {0xE0, false, false, true},   // α, a symbol on DOS
                      {0xCD, false, false, true},   // ═
                      {0x1B, false, false, false}, {0x08, false, false, false},
                      {0x7F, false, false, false}}) {
    // The byte is printed as an int, since an unsigned char would go into the message as a
    // character, unreadable for control bytes.
    EXPECT_EQ(place_takes(mask_place::digit, c.byte), c.digit) << int(c.byte);
    EXPECT_EQ(place_takes(mask_place::letter, c.byte), c.letter) << int(c.byte);
    EXPECT_EQ(place_takes(mask_place::any, c.byte), c.any) << int(c.byte);
    EXPECT_FALSE(place_takes(mask_place::literal, c.byte)) << int(c.byte);
  }
}

TEST(field_masks, a_fields_mask_is_its_marks_as_the_entry_holds_them) {
  layout_grid screen = testing_support::grid_from("Date:\n");
  layout_grid entry = testing_support::grid_from("Date: 99/99/99 \xCD\xCD\n");
  // The entry repeats the screen's "Date:". After this call the finder's first field is the date
  // mask, so the label is not taken for a field. The second field shows that a field needs no
  // place mark: its mask is the two bytes as they stand.
  isolate_fields(entry, screen);
  data_field_finder finder(entry);
  data_field field;
  ASSERT_TRUE(finder.next(field));
  EXPECT_EQ(field_mask(entry, field), "99/99/99");
  ASSERT_TRUE(finder.next(field));
  EXPECT_EQ(field_mask(entry, field), "\xCD\xCD");
}

}  // namespace
