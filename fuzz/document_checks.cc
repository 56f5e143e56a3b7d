/*
 * Takes grids through the bytes of a saved file and back, all in memory, and aborts when something
 * is lost on the way. layout_text turns a grid into file bytes and load_grid turns bytes into a
 * fresh grid; check_saved_files chains them for the screen and the entry grid, then compares
 * grids, reopened document and fields in turn. check_rows stands apart and tests one grid's
 * storage directly.
 */
#include "fuzz/document_checks.h"

#include <vector>

#include "emit/dos_text_output.h"
#include "emit/layout_text.h"
#include "fuzz/output_checks.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"

namespace fuzz {

using paint::document;

std::string grid_text(const layout_grid& grid) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row)
    text += std::string(grid.row_text(row), grid.row_length(row)) + "|\n";
  return text;
}

// The file the painter saves for `grid`.
std::string layout_text(const layout_grid& grid) {
  string_byte_sink sink;
  dos_text_output out(sink);
  // The text is returned only once flush() has succeeded as well as the write.
  require(write_layout_text(out, grid) && out.flush(), "writing to a string failed", sink.text);
  return sink.text;
}

layout_grid load_grid(std::string_view bytes) {
  layout_grid grid;
  memory_byte_source source(bytes);
  load_layout(grid, source);
  return grid;
}

void check_rows(const layout_grid& grid, const char* which) {
  for (int row = 1; row <= screen_rows; ++row) {
    int length = grid.row_length(row);
    const char* cells = grid.row_text(row);
    for (int column = 0; column < length; ++column)
      require(layout_can_hold(static_cast<unsigned char>(cells[column])),
              "a cell holds a byte no layout file can", which);
    // The length test comes first, as an empty row has no cells[length - 1].
    require(length == 0 || cells[length - 1] != ' ', "a row keeps a trailing blank", which);
    // Runs up to index 80 inclusive, so a full row of 80 bytes still has its end mark checked.
    for (int column = length; column <= screen_columns; ++column)
      require(cells[column] == 0, "a byte after the end mark", which);
  }
}

void check_saved_files(const document& doc) {
  layout_grid entry = doc.entry();
  layout_grid screen_file = load_grid(layout_text(doc.screen()));
  layout_grid entry_file = load_grid(layout_text(entry));
  require_that(same_grid(screen_file, doc.screen()),
               "the saved screen file loads as another screen",
               [&] { return grid_text(doc.screen()) + "---\n" + grid_text(screen_file); });
  require_that(same_grid(entry_file, entry), "the saved entry file loads as another entry grid",
               [&] { return grid_text(entry) + "---\n" + grid_text(entry_file); });
  document reopened(screen_file, &entry_file);
  require_that(same_grid(reopened.screen(), doc.screen()) && same_grid(reopened.entry(), entry),
               "the saved files open as another drawing",
               [&] { return grid_text(reopened.entry()); });

  // The fields are those the generators find in the saved files.
  isolate_fields(entry_file, screen_file);
  // isolate_fields works on entry_file in place, so the comparisons with the entry grid as loaded
  // have to come before it.
  std::vector<data_field> generated;
  data_field_finder finder(entry_file);
  for (data_field field; finder.next(field);) generated.push_back(field);
  std::vector<data_field> fields = doc.fields();
  require_that(fields == generated, "fields() differs from what the generators find",
               [&] { return grid_text(entry); });
  require_that(reopened.fields() == fields, "the reopened drawing has other fields",
               [&] { return grid_text(entry); });
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const data_field& f = fields[i];
    // The last column counts as inside: a field of width 30 at column 51 ends at 80 and passes.
    require_that(f.width >= 1 && f.column >= 1 && f.row >= 1 && f.row <= screen_rows &&
                     f.column + f.width - 1 <= screen_columns,
                 "a field outside the grid", [&] { return grid_text(entry); });
    if (i > 0) {
      const data_field& last = fields[i - 1];
      // At least one free column must part two fields of a row: after width 5 at column 21, which
      // ends at 25, column 26 fails and 27 passes.
      require_that(f.row > last.row || (f.row == last.row && f.column > last.column + last.width),
                   "fields overlap or out of reading order", [&] { return grid_text(entry); });
    }
  }
}

}  // namespace fuzz
