// libFuzzer target for the painter's document: the bytes are keys, typed
// characters and mouse clicks, and, after "=SCR", the drawing the painter
// opens (its entry file after "=ENT"). Each input is read through the key
// table in the mode the painter is in and applied to the document as the
// painter applies it, without a terminal. After every step the document must
// keep what always holds: a cursor on the screen, rows a layout file can
// hold, a save that loads back as the same screen and entry grids, the
// fields that the generators would find in the saved files, a revision that
// changes exactly when the grids do, and a step that undo takes back (to
// the grids before it, or before the run of typing or the stroke it grew)
// and redo makes again. At the end, undo all the way gives the drawing opened,
// and redo all the way the newest one.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "charset/cp437.h"
#include "fuzz/document_checks.h"
#include "fuzz/output_checks.h"
#include "inspect/checks.h"
#include "paint/document.h"
#include "paint/keys.h"
#include "paint/view.h"

using fuzz::grid_text;
using fuzz::layout_text;
using fuzz::require;
using fuzz::require_that;
using fuzz::snapshot;
using namespace paint;

namespace {

constexpr std::string_view drawing_marker = "=SCR";
constexpr std::string_view entry_marker = "=ENT";

// Decodes the key bytes one input at a time: 0x20 to 0x7E type themselves,
// 0x7F and two bytes type that code point, other control bytes are the keys
// a terminal in raw mode sends for them, and bytes from 0x80 name a key by
// number, or with two bytes more a mouse press or release at that cell.
class key_reader {
 public:
  explicit key_reader(std::string_view bytes) : rest_(bytes) {}

  std::optional<input> next() {
    while (!rest_.empty()) {
      unsigned char b = static_cast<unsigned char>(rest_.front());
      rest_.remove_prefix(1);
      input in;
      if (b >= 0x20 && b < 0x7F) {
        in.what = input::kind::character;
        in.character = b;
      } else if (b == 0x7F) {
        in.what = input::kind::character;
        in.character = static_cast<char32_t>(take() << 8 | take());
      } else if (b < 0x20) {
        std::optional<key> k = control_key(b);
        if (!k) continue;
        in.what = input::kind::key;
        in.pressed = *k;
      } else if (int number = b - 0x80; number <= static_cast<int>(key::last)) {
        in.what = input::kind::key;
        in.pressed = static_cast<key>(number);
      } else {
        in.what = number % 2 == 0 ? input::kind::press : input::kind::release;
        in.cell = {take() % screen_columns + 1, take() % screen_rows + 1};
      }
      return in;
    }
    return std::nullopt;
  }

 private:
  int take() {
    if (rest_.empty()) return 0;
    unsigned char b = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

  std::string_view rest_;
};

// The painter's loop and its actions, on the document alone: what it would
// write to files is written to strings and loaded back.
class driver {
 public:
  driver(const layout_grid& screen, const layout_grid* entry, std::string_view keys)
      : doc_(screen, entry),
        keys_(keys),
        opened_(doc_),
        saved_(doc_),
        entry_existed_(entry != nullptr) {}

  void run() {
    while (!quit_) {
      std::optional<input> in = keys_.next();
      if (!in) break;
      step(*in);
    }
    check_history();
  }

 private:
  // What `in` means in mode `where`, by the key table.
  static std::optional<action> meaning(mode where, const input& in) {
    std::optional<key_stroke> stroke = in.stroke();
    return stroke ? action_for(where, *stroke) : std::nullopt;
  }

  void step(const input& in) {
    snapshot before(doc_);
    bool took_back = false;
    // A key of any action but these ends a run that undo takes back as one
    // step, and so does the mouse; a key bound to nothing does not.
    std::optional<action> meant = meaning(mode::edit, in);
    bool may_grow = in.what == input::kind::character || in.what == input::kind::none ||
                    (in.what == input::kind::key &&
                     (!meant || meant == action::up || meant == action::down ||
                      meant == action::left || meant == action::right ||
                      meant == action::backspace || meant == action::delete_here));
    if (!may_grow) run_start_.reset();
    switch (in.what) {
      case input::kind::press:
        doc_.move_to(in.cell);
        anchor_ = in.cell;
        break;
      case input::kind::release:
        doc_.move_to(in.cell);
        if (anchor_ == in.cell) anchor_.reset();
        break;
      case input::kind::character:
        type(in.character);
        break;
      case input::kind::key:
        if (std::optional<action> what = meaning(mode::edit, in)) {
          took_back = *what == action::undo || *what == action::redo;
          act(*what);
        }
        break;
      default:
        break;
    }
    check_document(before, took_back);
    if (took_back) run_start_.reset();
  }

  void type(char32_t character) {
    int byte = cp437::byte_for(character);
    anchor_.reset();
    cell_position at = doc_.cursor();
    typing outcome = byte < 0 ? typing::not_storable : doc_.type(static_cast<unsigned char>(byte));
    require_that((outcome == typing::not_storable) ==
                     !(byte >= 0 && layout_can_hold(static_cast<unsigned char>(byte))),
                 "type() refused a byte a file can hold, or took one it cannot",
                 [&] { return grid_text(doc_.screen()); });
    if (outcome != typing::typed) return;
    const layout_grid& grid = doc_.current_layer() == layer::screen ? doc_.screen() : doc_.marks();
    // Typed over or put in, the byte stands in the cursor's cell.
    require_that(document::cell(grid, at) == static_cast<char>(byte),
                 "the typed byte is not in its cell", [&] { return grid_text(grid); });
    require_that(doc_.cursor().row == at.row &&
                     doc_.cursor().column == std::min(at.column + 1, screen_columns),
                 "typing moved the cursor elsewhere", [&] { return grid_text(grid); });
  }

  std::optional<rectangle> marked() const {
    if (!anchor_) return std::nullopt;
    return rectangle::spanning(*anchor_, doc_.cursor());
  }

  std::optional<unsigned char> choose_glyph() {
    auto move = [this](int by) {
      int byte = palette_choice_;
      do byte = (byte + by + 256) % 256;
      while (!layout_can_hold(static_cast<unsigned char>(byte)));
      palette_choice_ = static_cast<unsigned char>(byte);
    };
    while (std::optional<input> in = keys_.next()) {
      std::optional<action> what = meaning(mode::palette, *in);
      if (what == action::choose) return palette_choice_;
      if (what == action::close) return std::nullopt;
      if (what == action::right) move(1);
      if (what == action::left) move(-1);
      if (what == action::down) move(palette_columns);
      if (what == action::up) move(-palette_columns);
    }
    return std::nullopt;
  }

  // Reads inputs until one means an action of `which` mode in `wanted`.
  std::optional<action> wait_for(mode which, std::initializer_list<action> wanted) {
    while (std::optional<input> in = keys_.next()) {
      std::optional<action> what = meaning(which, *in);
      for (action a : wanted) {
        if (what == a) return a;
      }
    }
    return std::nullopt;
  }

  // Saves both files to strings, as the painter writes them, and checks
  // that they load back as what the document holds.
  void save() {
    fuzz::check_saved_files(doc_);
    entry_existed_ = entry_existed_ || !doc_.fields().empty();
    doc_.mark_saved();
    saved_ = snapshot(doc_);
  }

  void show_findings() {
    // As the painter checks: the entry file too once there is one to save.
    std::string screen = layout_text(doc_.screen());
    std::string entry = layout_text(doc_.entry());
    std::string_view entry_bytes = entry;
    bool with_entry = entry_existed_ || !doc_.fields().empty();
    std::vector<inspect::finding> findings =
        inspect::check_bytes({"fuzz", "", "fuzz"}, screen, with_entry ? &entry_bytes : nullptr, {});
    if (findings.empty()) return;
    int selected = 0;
    int count = static_cast<int>(findings.size());
    for (;;) {
      std::optional<action> what =
          wait_for(mode::findings, {action::close, action::down, action::up, action::choose});
      if (!what || what == action::close) return;
      if (what == action::down) selected = std::min(selected + 1, count - 1);
      if (what == action::up) selected = std::max(selected - 1, 0);
      if (what == action::choose) break;
    }
    const inspect::finding& chosen = findings[selected];
    if (!chosen.where) return;
    // The painter takes a finding's line and column for a cell, since the
    // files as saved hold one row a line and no tab.
    std::string_view file = chosen.part == inspect::layout_part::screen ? screen : entry_bytes;
    require_that(fuzz::inside(file, *chosen.where), "a finding points outside its saved file",
                 [&] { return inspect::format_finding(chosen); });
    doc_.set_layer(chosen.part == inspect::layout_part::screen ? layer::screen : layer::fields);
    doc_.move_to({static_cast<int>(chosen.where->column), static_cast<int>(chosen.where->line)});
  }

  void act(action what);
  void check_rows_moved(const snapshot& was, bool inserted) const;
  void check_document(const snapshot& before, bool took_back);
  void check_history();

  document doc_;
  key_reader keys_;
  const snapshot opened_;
  snapshot saved_;
  bool entry_existed_;
  std::optional<cell_position> anchor_;
  clip clipboard_;
  line_style drawing_ = line_style::none;
  bool erasing_ = false;
  // The document before the run of typing or the stroke that goes on.
  std::optional<snapshot> run_start_;
  unsigned char palette_choice_ = 1;
  bool quit_ = false;
};

void driver::act(action what) {
  if (what != action::up && what != action::down && what != action::left &&
      what != action::right && what != action::backspace && what != action::delete_here)
    doc_.finish_step();
  switch (what) {
    case action::help:
      wait_for(mode::help, {action::close});
      return;
    case action::save:
      return save();
    case action::save_as:
      // The name typed is the painter's business; the document is saved alike.
      if (wait_for(mode::file_name, {action::choose, action::cancel}) == action::choose) save();
      return;
    case action::palette:
      if (std::optional<unsigned char> byte = choose_glyph()) doc_.type(*byte);
      return;
    case action::switch_layer:
      doc_.set_layer(doc_.current_layer() == layer::screen ? layer::fields : layer::screen);
      return;
    case action::draw_single:
    case action::draw_double: {
      line_style style = what == action::draw_single ? line_style::single : line_style::double_line;
      // From erasing, the key goes back to drawing in its style.
      drawing_ = drawing_ == style && !erasing_ ? line_style::none : style;
      erasing_ = false;
      return;
    }
    case action::erase_lines:
      erasing_ = !erasing_;
      return;
    case action::mark:
      if (anchor_)
        anchor_.reset();
      else
        anchor_ = doc_.cursor();
      return;
    case action::check:
      return show_findings();
    case action::finding_marks:
    case action::show_status:
      return;  // changes what the view shows, not the document
    case action::generate:
      if (doc_.modified()) save();
      return;
    case action::quit:
      quit_ =
          !doc_.modified() || wait_for(mode::question, {action::yes, action::no}) == action::yes;
      return;
    case action::undo:
      doc_.undo();
      return;
    case action::redo:
      doc_.redo();
      return;
    case action::toggle_insert:
      return doc_.toggle_insert();
    case action::up:
    case action::down:
    case action::left:
    case action::right: {
      direction way = what == action::up     ? direction::up
                      : what == action::down ? direction::down
                      : what == action::left ? direction::left
                                             : direction::right;
      if (erasing_ && !anchor_) return doc_.erase_line(way);
      if (drawing_ != line_style::none && !anchor_) return doc_.draw(way, drawing_);
      return doc_.move(way);
    }
    case action::row_start:
      return doc_.row_start();
    case action::row_end:
      return doc_.row_end();
    case action::first_row:
      return doc_.first_row();
    case action::last_row:
      return doc_.last_row();
    case action::next_line:
      return doc_.next_line();
    case action::backspace:
      return doc_.backspace();
    case action::delete_here:
      if (!anchor_) return doc_.delete_here();
      doc_.clear(*marked());
      anchor_.reset();
      return;
    case action::insert_row:
    case action::delete_row: {
      snapshot was(doc_);
      what == action::insert_row ? doc_.insert_row() : doc_.delete_row();
      return check_rows_moved(was, what == action::insert_row);
    }
    case action::box_single:
    case action::box_double:
      if (!anchor_) return;
      doc_.box(*marked(),
               what == action::box_single ? line_style::single : line_style::double_line);
      anchor_.reset();
      return;
    case action::fill: {
      if (!anchor_) return;
      std::optional<input> in = keys_.next();
      int byte = -1;
      if (in && in->what == input::kind::character)
        byte = cp437::byte_for(in->character);
      else if (in && meaning(mode::fill, *in) == action::palette)
        byte = choose_glyph().value_or(-1);
      if (byte >= 0) doc_.fill(*marked(), static_cast<unsigned char>(byte));
      anchor_.reset();
      return;
    }
    case action::copy:
    case action::cut: {
      if (!anchor_) return;
      rectangle area = *marked();
      clipboard_ = what == action::copy ? doc_.copy(area) : doc_.cut(area);
      std::size_t cells =
          static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
      bool with_screen = doc_.current_layer() == layer::screen;
      require_that(clipboard_.width == area.width() && clipboard_.height == area.height() &&
                       clipboard_.marks.size() == cells &&
                       clipboard_.screen.size() == (with_screen ? cells : 0),
                   "a clip of another size than its rectangle",
                   [&] { return grid_text(doc_.screen()); });
      doc_.move_to(area.first);
      anchor_.reset();
      return;
    }
    case action::paste:
      if (clipboard_.width != 0) doc_.paste(clipboard_);
      return;
    case action::cancel:
      anchor_.reset();
      drawing_ = line_style::none;
      erasing_ = false;
      return;
    // Keys of the lists and questions, which the painting keys never give.
    case action::choose:
    case action::close:
    case action::yes:
    case action::no:
    case action::overwrite:
    case action::reload:
      return;
  }
}

// Rows move in both layers together: an inserted row is empty at the
// cursor and pushes the rest down, the last one off; a deleted one pulls the
// rest up, an empty row last.
void driver::check_rows_moved(const snapshot& was, bool inserted) const {
  int at = doc_.cursor().row;
  auto same_row = [](const layout_grid& a, int row_a, const layout_grid* b, int row_b) {
    static const layout_grid empty;
    if (b == nullptr) b = &empty;
    return std::memcmp(a.cells[row_a - 1], b->cells[row_b - 1], sizeof a.cells[0]) == 0;
  };
  const std::pair<const layout_grid*, const layout_grid*> layers[] = {{&doc_.screen(), &was.screen},
                                                                      {&doc_.marks(), &was.marks}};
  for (const auto& layer : layers) {
    const layout_grid& now = *layer.first;
    const layout_grid* before = layer.second;
    for (int row = 1; row <= screen_rows; ++row) {
      bool kept;
      if (row < at)
        kept = same_row(now, row, before, row);
      else if (inserted)
        kept = same_row(now, row, row == at ? nullptr : before, row == at ? 1 : row - 1);
      else
        kept = same_row(now, row, row == screen_rows ? nullptr : before,
                        row == screen_rows ? 1 : row + 1);
      require_that(kept,
                   inserted ? "a row inserted moves the rows otherwise"
                            : "a row deleted moves the rows otherwise",
                   [&] { return grid_text(*before) + "---\n" + grid_text(now); });
    }
  }
}

void driver::check_document(const snapshot& before, bool took_back) {
  cell_position at = doc_.cursor();
  require_that(
      at.column >= 1 && at.column <= screen_columns && at.row >= 1 && at.row <= screen_rows,
      "the cursor is off the screen", [&] { return grid_text(doc_.screen()); });
  bool changed = !before.same_grids(doc_);
  require_that(changed == (before.revision != doc_.revision()),
               "the revision does not follow the grids", [&] { return grid_text(doc_.screen()); });
  // What depends on the grids alone holds still while they do.
  if (changed) {
    fuzz::check_rows(doc_.screen(), "screen");
    fuzz::check_rows(doc_.marks(), "marks");
    fuzz::check_saved_files(doc_);
  }
  if (!doc_.modified())
    require_that(saved_.same_grids(doc_), "not modified, yet other than saved",
                 [&] { return grid_text(doc_.screen()); });
  if (!changed || took_back) return;
  // One step of the history: undo gives back the grids before it, or before
  // the run it grew, and redo the grids and cursor after it. Tried on a
  // copy, as undo ends the run the document is growing.
  snapshot after(doc_);
  document tried = doc_;
  require_that(tried.undo(), "a change that undo cannot take back",
               [&] { return grid_text(doc_.screen()); });
  bool new_step = before.same_grids(tried) && tried.revision() == before.revision;
  bool grown = !new_step && run_start_ && run_start_->same_grids(tried) &&
               tried.revision() == run_start_->revision;
  require_that(new_step || grown, "undo does not give back the grids before the step",
               [&] { return grid_text(doc_.screen()); });
  require_that(tried.redo(), "an undone step that redo cannot make again",
               [&] { return grid_text(doc_.screen()); });
  require_that(
      after.same_grids(tried) && tried.cursor() == after.cursor &&
          tried.revision() == after.revision,
      "redo does not give back the step", [&] { return grid_text(doc_.screen()); });
  if (new_step) run_start_ = before;
}

void driver::check_history() {
  // Steps undone at the end wait to be made again: the newest drawing is
  // the one redo all the way reaches.
  while (doc_.redo()) {
  }
  snapshot newest(doc_);
  while (doc_.undo()) {
  }
  require_that(opened_.same_grids(doc_), "undo all the way does not give the drawing opened",
               [&] { return grid_text(doc_.screen()); });
  require_that(!doc_.modified() || opened_.revision != saved_.revision,
               "back at the opened drawing, yet modified",
               [&] { return grid_text(doc_.screen()); });
  while (doc_.redo()) {
  }
  require_that(newest.same_grids(doc_), "redo all the way does not give the newest drawing",
               [&] { return grid_text(doc_.screen()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t drawing_at = input.find(drawing_marker);
  std::string_view keys = input.substr(0, drawing_at);
  layout_grid screen;
  layout_grid entry;
  bool has_entry = false;
  if (drawing_at != std::string_view::npos) {
    std::string_view drawing = input.substr(drawing_at + drawing_marker.size());
    std::size_t entry_at = drawing.find(entry_marker);
    screen = fuzz::load_grid(drawing.substr(0, entry_at));
    if (entry_at != std::string_view::npos) {
      entry = fuzz::load_grid(drawing.substr(entry_at + entry_marker.size()));
      has_entry = true;
    }
  }
  driver(screen, has_entry ? &entry : nullptr, keys).run();
  return 0;
}
