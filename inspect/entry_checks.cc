// The checks of the entry file against the screen: fields that cover the
// screen's labels, the row that is never compared, and no field at all.
#include <string>

#include "inspect/finding_list.h"
#include "layout/data_fields.h"

namespace inspect {

namespace {

// Letters and digits of code page 437: ASCII and the accented letters.
bool is_letter_or_digit(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || (byte >= 0x80 && byte <= 0x9A) ||
         (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

// The screen's byte at a cell, or a blank past the end of its row.
unsigned char screen_byte(const layout_grid& screen, int row, int column) {
  if (column > screen.row_length(row)) return ' ';
  return static_cast<unsigned char>(screen.row_text(row)[column - 1]);
}

std::string field_name(const data_field& field) {
  return "data field of " + std::to_string(field.width) + " columns at (" +
         std::to_string(field.column) + "," + std::to_string(field.row) + ")";
}

// A byte 0xFF in a field, once per field: a mark that shows as nothing, or
// a no-break space beside the marks that makes the field wider.
void check_invisible_mark(finding_list& list, const layout_file& entry, const layout_grid& fields,
                          const data_field& field) {
  const char* marks = fields.row_text(field.row) + field.column - 1;
  for (int i = 0; i < field.width; ++i) {
    if (static_cast<unsigned char>(marks[i]) != 0xFF) continue;
    list.add(layout_part::entry, entry, entry.record.cell_offset(field.row, field.column + i),
             check_id::invisible_blank,
             std::string(invisible_blank_text) + ", so it is part of the " + field_name(field) +
                 "; put a blank here, or mark the field with a character that shows");
    return;
  }
}

void check_overlaps(finding_list& list, const layout_file& screen, const layout_file& entry,
                    const layout_grid& fields) {
  data_field_finder finder(fields);
  data_field field;
  bool any = false;
  while (finder.next(field)) {
    any = true;
    check_invisible_mark(list, entry, fields, field);
    for (int column = field.column; column < field.column + field.width; ++column) {
      unsigned char drawn = screen_byte(screen.grid, field.row, column);
      unsigned char marked = static_cast<unsigned char>(fields.row_text(field.row)[column - 1]);
      // On row 25 a repeated byte is the concern of entry-row-25.
      if (!is_letter_or_digit(drawn) || marked == drawn) continue;
      list.add(layout_part::entry, entry, entry.record.cell_offset(field.row, column),
               check_id::entry_overlap,
               field_name(field) + " covers " + describe_byte(drawn) +
                   ", which the screen shows here: the entry file is shifted or a label differs; "
                   "make it repeat the screen's text everywhere but in the fields");
      break;
    }
  }
  if (!any) {
    list.add_whole(layout_part::entry, entry, check_id::no_fields,
                   "the entry file marks no data field, so no field list is written; mark the "
                   "fields with characters that differ from the screen");
  }
}

void check_row_25(finding_list& list, const layout_file& screen, const layout_file& entry) {
  int length = entry.grid.row_length(screen_rows);
  for (int column = 1; column <= length; ++column) {
    unsigned char marked = static_cast<unsigned char>(entry.grid.row_text(screen_rows)[column - 1]);
    if (marked == ' ' || marked != screen_byte(screen.grid, screen_rows, column)) continue;
    list.add(layout_part::entry, entry, entry.record.cell_offset(screen_rows, column),
             check_id::entry_row_25,
             "row 25 of the entry file is never compared with the screen, so " +
                 describe_byte(marked) +
                 " repeated here is listed as a data field; leave row 25 of the entry file "
                 "blank where the screen draws");
    return;
  }
}

}  // namespace

void check_entry(finding_list& list, const layout_file& screen, const layout_file& entry) {
  layout_grid fields = entry.grid;
  isolate_fields(fields, screen.grid);
  check_overlaps(list, screen, entry, fields);
  check_row_25(list, screen, entry);
}

}  // namespace inspect
