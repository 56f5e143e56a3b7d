/*
 * Follows names from label text to finished fields. name_from_label() is tried alone, then whole
 * forms run through fields_of(), which builds both grids from bytes and isolates the entry before
 * asking for the fields. The example form on disk checks everything together, the small inline
 * forms check one naming rule each, and the last test checks the lookup by cell.
 */
#include "emit/form_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/files.h"
#include "testing/grid_from.h"

namespace {

using testing_support::grid_from;

TEST(name_from_label, lowercases_joins_runs_and_guards_a_leading_digit) {
  struct label_case {
    const char* label;
    const char* name;
  };
  // Two labels are split into adjacent literals because a hex escape takes every hex digit that
  // follows: the e after \xE1 and the b after \x9A would otherwise join the escape. The last label
  // is cut to exactly 40 characters.
  for (label_case c : {label_case{"Customer no.", "customer_no"}, {"Zip / City", "zip_city"},
                       {"Date", "date"}, {"E-Mail  address", "e_mail_address"}, {"  (Phone)  ", "phone"},
                       {"2nd line", "f2nd_line"}, {"Stra\xE1" "e", "stra_e"}, {"\x9A" "ber", "ber"},
                       {"---", ""}, {"", ""}, {"Total in $", "total_in"},
                       {"A very long label that runs on and on past forty", "a_very_long_label_that_runs_on_and_on_pa"}}) {
    EXPECT_EQ(name_from_label(c.label), c.name) << c.label;
  }
}

std::vector<std::string> names_of(const std::vector<form_field>& fields) {
  std::vector<std::string> names;
  for (const form_field& f : fields) names.push_back(f.name);
  return names;
}

std::vector<form_field> fields_of(const std::string& screen_bytes, const std::string& entry_bytes,
                                  const std::vector<given_field_name>& given = {}) {
  layout_grid screen = grid_from(screen_bytes);
  layout_grid entry = grid_from(entry_bytes);
  // Must come before form_fields(), which expects an entry grid that holds only fields; the label
  // text repeated in the entry bytes would otherwise still be there.
  isolate_fields(entry, screen);
  return form_fields(screen, entry, given);
}

TEST(form_fields, the_shipped_form_names_its_fields_after_their_labels) {
  std::string dir = PANEL_EXAMPLES_DIR;
  std::vector<form_field> fields = fields_of(testing_support::read_file(dir + "/form.scr"),
                                             testing_support::read_file(dir + "/form.ent"));
  EXPECT_EQ(names_of(fields),
            (std::vector<std::string>{"customer_no", "date", "name", "street", "zip_city", "zip_city_2", "phone",
                                      "fax", "credit_limit", "terms", "remarks"}));
  // Stops the test on a wrong count, so the indexes below stay in range.
  ASSERT_EQ(fields.size(), 11u);
  EXPECT_EQ(fields[0], (form_field{{6, 21, 4}, "999999", "customer_no"}));
  EXPECT_EQ(fields[1].mask, "99/99/99");
  EXPECT_EQ(fields[8].mask, "99999.99");
  EXPECT_EQ(fields[9].mask, "999");
}

TEST(form_fields, labels_stop_at_fields_and_lines_and_repeated_names_are_numbered) {
  struct names_case {
    const char* what;
    std::string screen, entry;
    std::vector<given_field_name> given;
    std::vector<std::string> names;
  };
  // In "Zip: 99 __ Zip 2: 9" the unlabelled second field takes zip_2, so the label "Zip 2" finds
  // its name in use and becomes zip_2_2. The case with two given names lists row 2 first: they are
  // matched by cell, not by order, and "name" can move to the other field.
  const std::vector<names_case> cases = {
      {"a line piece ends the label", "Box \xBA Qty:\n", "Box \xBA Qty: 999\n", {}, {"qty"}},
      {"the previous field ends the label", "Qty:     Price:\n", "Qty: 99  Price: 99.99\n", {}, {"qty", "price"}},
      {"unlabelled fields follow the one before", "Zip:\n", "Zip: 999 ___ ___\n", {}, {"zip", "zip_2", "zip_3"}},
      {"a first field without a label", "\n", "___ ___\n", {}, {"field", "field_2"}},
      {"repeated labels", "Name:\nName:\n", "Name: ___\nName: ___\n", {}, {"name", "name_2"}},
      {"a label that repeats a numbered name", "Zip:       Zip 2:\n", "Zip: 99 __ Zip 2: 9\n", {},
       {"zip", "zip_2", "zip_2_2"}},
      {"given names replace the labels' names", "Name:\nCity:\n", "Name: ___\nCity: ___\n",
       {{7, 2, "name"}, {7, 1, "customer"}}, {"customer", "name"}},
      {"a given name leads the unlabelled ones", "Zip:\n", "Zip: 999 ___\n", {{6, 1, "postcode"}},
       {"postcode", "postcode_2"}},
  };
  for (const names_case& c : cases) EXPECT_EQ(names_of(fields_of(c.screen, c.entry, c.given)), c.names) << c.what;
}

TEST(form_fields, the_field_under_a_cell_is_found_by_its_span) {
  // The field covers columns 6 to 8. Columns 5 and 9 are the nearest misses on either side, and
  // row 2 shows that the row counts too.
  std::vector<form_field> fields = fields_of("Qty:\n", "Qty: 999\n");
  EXPECT_FALSE(form_field_at(fields, 5, 1));
  ASSERT_TRUE(form_field_at(fields, 6, 1));
  EXPECT_EQ(form_field_at(fields, 8, 1)->name, "qty");
  EXPECT_FALSE(form_field_at(fields, 9, 1));
  EXPECT_FALSE(form_field_at(fields, 6, 2));
}

}  // namespace
