#include "paint/status_line.h"

#include <algorithm>

#include "charset/shown_text.h"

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

// The field that covers `at`, if any.
std::optional<data_field> field_at(const std::vector<data_field>& fields, cell_position at) {
  for (const data_field& f : fields) {
    if (f.row == at.row && at.column >= f.column && at.column < f.column + f.width) return f;
  }
  return std::nullopt;
}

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
  for (int drop = 4; drop > 0 && length() > width; --drop) {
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
    // The screen scrolls, and the status line has the bottom row.
    layout.rows_shown = std::max(1, lines - 1);
    layout.status_row = layout.message_row = layout.rows_shown;
  } else if (lines == screen_rows + 1) {
    layout.message_row = layout.status_row;
  } else if (lines > screen_rows + 2) {
    layout.frame_bottom = true;
    layout.status_row = screen_rows + 1;
    layout.message_row = screen_rows + 2;
  }
  return layout;
}

// What the status line says of a data field: where it is and how wide, and
// whatever else a field comes to have, each fact after a comma.
std::string field_readout(const data_field& field) {
  std::vector<std::string> facts = {
      "field at (" + std::to_string(field.column) + "," + std::to_string(field.row) + ")",
      std::to_string(field.width) + " wide",
  };
  std::string text;
  for (const std::string& fact : facts) text += (text.empty() ? "" : ", ") + fact;
  return text;
}

std::string status_line(const document& doc, bool marking, const status& state,
                        const view_layout& layout, int top, const std::string& hint) {
  std::vector<status_piece> pieces;
  std::string position = "(" + std::to_string(doc.cursor().column) + "," +
                         std::to_string(doc.cursor().row) + ")";
  position.resize(8, ' ');
  pieces.push_back({position});
  if (layout.rows_shown < screen_rows)
    pieces.push_back({"rows " + std::to_string(top) + "-" +
                      std::to_string(top + layout.rows_shown - 1) + "  "});
  pieces.push_back({doc.current_layer() == layer::screen ? "screen" : "fields"});
  pieces.push_back({doc.insert_mode() ? "  insert   " : "  overwrite", 1});
  // A screen file that is not there yet is not "saved": it is new.
  pieces.push_back({doc.modified() ? "  modified" : state.new_file ? "  new file" : "  saved   ", 1});
  if (std::optional<data_field> field = field_at(doc.fields(), doc.cursor()))
    pieces.push_back({"  " + field_readout(*field)});
  if (state.findings) {
    pieces.push_back({"  " + std::to_string(*state.findings) +
                      (*state.findings == 1 ? " finding" : " findings"), 2});
  }
  pieces.push_back({state.erasing ? "  erasing lines" : drawing_name(state.drawing)});
  if (marking) pieces.push_back({"  marking"});
  if (!state.encoding.empty()) pieces.push_back({"  " + state.encoding, 3});
  if (state.new_file && doc.modified()) pieces.push_back({"  new file", 2});
  pieces.push_back({"  " + state.name, 3});
  if (!hint.empty()) pieces.push_back({"  " + hint, 4});
  return fitted(pieces, screen_columns);
}

}  // namespace paint
