#include "paint/status_line.h"

#include <algorithm>

#include "charset/shown_text.h"
#include "layout/data_fields.h"

namespace paint {

namespace {

const char* drawing_name(line_style style) {
  switch (style) {
    case line_style::single: return "  single lines";
    case line_style::double_line: return "  double lines";
    case line_style::none: break;
  }
  return "";
}

// The longest mask the field readout shows whole.
constexpr std::size_t longest_mask_shown = 12;

// A piece of the status line and how soon it goes when the line is too
// short for all: those of the highest `drop` go first.
struct status_piece {
  std::string text;
  int drop = 0;
};

// The pieces in their order, less those that do not fit `width`; the last
// of them is cut when even the first ones do not fit.
std::string fitted(const std::vector<status_piece>& pieces, std::size_t width) {
  std::vector<bool> kept(pieces.size(), true);
  auto length = [&] {
    std::size_t total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (kept[i]) total += cp437::shown_text(pieces[i].text).size();
    return total;
  };
  int most = 0;
  for (const status_piece& piece : pieces) most = std::max(most, piece.drop);
  for (int drop = most; drop > 0 && length() > width; --drop) {
    for (std::size_t i = pieces.size(); i-- > 0 && length() > width;)
      if (pieces[i].drop == drop) kept[i] = false;
  }
  std::string line;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (kept[i]) line += pieces[i].text;
  return line;
}

}  // namespace

view_layout layout_for(int lines, int columns) {
  view_layout layout;
  layout.frame_right = columns > screen_columns;
  if (lines <= screen_rows) {
    // Every row the terminal has shows the screen, scrolling when it has
    // fewer than 25; the status line comes over the last one on demand.
    layout.rows_shown = std::max(1, lines);
    layout.status_row = layout.message_row = layout.rows_shown - 1;
    layout.on_demand = true;
  } else if (lines == screen_rows + 1) {
    layout.message_row = layout.status_row;
  } else if (lines > screen_rows + 2) {
    layout.frame_bottom = true;
    layout.status_row = screen_rows + 1;
    layout.message_row = screen_rows + 2;
  }
  return layout;
}

std::string status_line(const document& doc, bool marking, const status& state,
                        const view_layout& layout, int top, const std::string& hint) {
  std::vector<status_piece> pieces;
  std::string position = "(";
  position.append(std::to_string(doc.cursor().column)).append(",");
  position.append(std::to_string(doc.cursor().row)).append(")");
  position.resize(8, ' ');
  pieces.push_back({position});
  if (layout.rows_shown < screen_rows)
    pieces.push_back({"rows " + std::to_string(top) + "-" +
                      std::to_string(top + layout.rows_shown - 1) + "  "});
  pieces.push_back({doc.current_layer() == layer::screen ? "screen" : "fields"});
  pieces.push_back({doc.insert_mode() ? "  insert   " : "  overwrite", 2});
  // A screen file that is not there yet is not "saved": it is new.
  pieces.push_back({doc.modified() ? "  modified" : state.new_file ? "  new file" : "  saved   ", 2});
  // The field under the cursor, as the form's code names it.
  std::vector<form_field> fields = form_fields(doc.screen(), doc.field_marks(), state.field_names);
  if (std::optional<form_field> field =
          form_field_at(fields, doc.cursor().column, doc.cursor().row)) {
    const data_field& place = field->place;
    // A long mask shows its start; the width then tells the rest.
    bool whole = field->mask.size() <= longest_mask_shown;
    std::string mask = whole ? field->mask : field->mask.substr(0, longest_mask_shown - 4) + "...";
    pieces.push_back({"  field " + field->name});
    pieces.push_back({", mask " + mask, 1});
    pieces.push_back({", at (" + std::to_string(place.column) + "," +
                      std::to_string(place.row) + ")", 3});
    pieces.push_back({", " + std::to_string(place.width) + " wide", whole ? 4 : 1});
  }
  if (state.findings) {
    pieces.push_back({"  " + std::to_string(*state.findings) +
                      (*state.findings == 1 ? " finding" : " findings"), 3});
  }
  pieces.push_back({state.erasing ? "  erasing lines" : drawing_name(state.drawing)});
  if (marking) pieces.push_back({"  marking"});
  if (!state.encoding.empty()) pieces.push_back({"  " + state.encoding, 4});
  if (state.new_file && doc.modified()) pieces.push_back({"  new file", 3});
  pieces.push_back({"  " + state.name, 4});
  if (!hint.empty()) pieces.push_back({"  " + hint, 5});
  return fitted(pieces, screen_columns);
}

}  // namespace paint
