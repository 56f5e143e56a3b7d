#include "programs/panel/painter.h"

#include <algorithm>
#include <cctype>

#include "charset/composed.h"
#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "programs/panel/diagnostics.h"
#include "programs/panel/screen_output.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
#include "system/console.h"

namespace panel {

using namespace paint;

volatile std::sig_atomic_t painter_stop_signal = 0;
volatile std::sig_atomic_t painter_suspend_asked = 0;
volatile std::sig_atomic_t painter_continued = 0;

namespace {

// Thrown out of any wait for a key when a signal asks the program to end,
// so the view gives the terminal back on the way out.
struct stopped {};

// What `in` means in mode `where`, by the key table.
std::optional<action> meaning(mode where, const input& in) {
  std::optional<key_stroke> stroke = in.stroke();
  if (!stroke) return std::nullopt;
  return action_for(where, *stroke);
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// The lines of `text` as sentences of one line: a line that does not end
// in a full stop gets one.
std::string sentences(const std::string& text) {
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string part = text.substr(start, end - start);
    if (!part.empty()) line += (line.empty() ? "" : " ") + part + (part.ends_with('.') ? "" : ".");
    start = end + 1;
  }
  return line;
}

// The cell a finding is about, if it is about one of the screen's. The files
// as saved hold one row a line and no tab, so a line and column are a row
// and column of the screen.
std::optional<cell_position> cell_of(const inspect::finding& f) {
  if (!f.where || f.where->line < 1 || f.where->line > screen_rows || f.where->column < 1 ||
      f.where->column > screen_columns)
    return std::nullopt;
  return cell_position{static_cast<int>(f.where->column), static_cast<int>(f.where->line)};
}

}  // namespace

painter::painter(painted_files& files, const screen_settings& screen, terminal_view& view)
    : files_(files), screen_(screen), checks_(check_options_for(screen.outputs)), view_(view),
      doc_(files.screen, files.entry_file.present ? &files.entry : nullptr) {
  // panel check drops what the project ignores; so does the count here.
  if (screen.ignore)
    checks_.ignore.insert(checks_.ignore.end(), screen.ignore->begin(), screen.ignore->end());
  state_.name = files.names.stem;
  // The status line names fields as the form's code does, the project's names first.
  for (const field_name_setting& setting : screen.field_names)
    state_.field_names.push_back(setting.field);
}

template <typename drawing>
input painter::wait(drawing redraw) {
  // Drawn once, and again only when the window changes size.
  bool stale = true;
  for (;;) {
    if (painter_stop_signal != 0) throw stopped{};
    if (painter_suspend_asked != 0) {
      painter_suspend_asked = 0;
      view_.suspend();
      stop_as_asked();
      painter_continued = 1;
    }
    if (painter_continued != 0) {
      painter_continued = 0;
      view_.resume();
      stale = true;
    }
    bool fits = view_.big_enough();
    if (stale) {
      if (fits) redraw(); else view_.show_too_small();
      stale = false;
    }
    input in = view_.next_input();
    if (in.what == input::kind::resize) stale = true;
    // While the terminal is too small, every key waits for it to grow.
    if (in.what == input::kind::none || in.what == input::kind::resize || !fits) continue;
    return in;
  }
}

input painter::wait_here() {
  return wait([this] { show(); });
}

bool painter::ask(const std::string& question, const std::vector<std::string>* list) {
  state_.message = question + " (" + key_hint(mode::question, ", ") + ")";
  for (;;) {
    input in = wait([&] {
      if (list == nullptr) return show();
      std::vector<std::string> lines = *list;
      lines.insert(lines.end(), {"", state_.message});
      view_.show_list("Saving drops or reshapes what the files hold:", lines, -1);
    });
    std::optional<action> answer = meaning(mode::question, in);
    if (answer == action::yes || answer == action::no) {
      state_.message.clear();
      return answer == action::yes;
    }
  }
}

std::optional<unsigned char> painter::choose_glyph() {
  auto step = [this](int by) {
    int byte = palette_choice_;
    do byte = (byte + by + 256) % 256;
    while (!layout_can_hold(static_cast<unsigned char>(byte)));
    palette_choice_ = static_cast<unsigned char>(byte);
  };
  for (;;) {
    input in = wait([this] {
      show();
      view_.show_palette(palette_choice_);
    });
    std::optional<action> what = meaning(mode::palette, in);
    if (what == action::choose) return palette_choice_;
    if (what == action::close) return std::nullopt;
    if (what == action::right) step(1);
    if (what == action::left) step(-1);
    if (what == action::down) step(palette_columns);
    if (what == action::up) step(-palette_columns);
  }
}

void painter::show_keys() {
  static const std::vector<std::string> lines = key_help_lines();
  int first = 0;
  int count = static_cast<int>(lines.size());
  for (;;) {
    input in = wait([&] { view_.show_help(lines, first); });
    std::optional<action> what = meaning(mode::help, in);
    if (what == action::close) return;
    if (what == action::down) first = std::min(first + 1, count - 1);
    if (what == action::up) first = std::max(first - 1, 0);
  }
}

const std::vector<inspect::finding>& painter::findings() {
  if (findings_revision_ != doc_.revision() || findings_revision_ < 0) {
    findings_ = check_painted(files_, doc_, checks_);
    findings_revision_ = doc_.revision();
  }
  return findings_;
}

std::vector<cell_position> painter::finding_cells() {
  std::vector<cell_position> cells;
  for (const inspect::finding& f : findings())
    if (std::optional<cell_position> at = cell_of(f)) cells.push_back(*at);
  return cells;
}

void painter::show_findings() {
  std::vector<std::string> lines;
  for (const inspect::finding& f : findings()) lines.push_back(inspect::format_finding(f));
  if (lines.empty()) {
    state_.message = "panel check finds nothing.";
    return;
  }
  int selected = 0;
  for (;;) {
    input in = wait([&] {
      view_.show_list("panel check: " + key_hint(mode::findings, ", "), lines, selected);
    });
    std::optional<action> what = meaning(mode::findings, in);
    if (what == action::close) return;
    if (what == action::down) selected = std::min(selected + 1, static_cast<int>(lines.size()) - 1);
    if (what == action::up) selected = std::max(selected - 1, 0);
    if (what == action::choose) break;
  }
  const inspect::finding& chosen = findings()[selected];
  if (std::optional<cell_position> at = cell_of(chosen)) {
    doc_.set_layer(chosen.part == inspect::layout_part::screen ? layer::screen : layer::fields);
    doc_.move_to(*at);
  }
  state_.message = chosen.text;
}

action painter::ask_about_disk(const std::string& what) {
  state_.message = what + " (" + key_hint(mode::on_disk, ", ") + ")";
  for (;;) {
    std::optional<action> answer = meaning(mode::on_disk, wait_here());
    if (answer == action::overwrite || answer == action::reload || answer == action::cancel) {
      state_.message.clear();
      return *answer;
    }
  }
}

bool painter::save_to(painted_files& files) {
  state_.message = refusal_to_save(files, doc_);
  if (!state_.message.empty()) return false;
  // Another program's change on disk is written over only when the user
  // says so, and asked about again if it changes once more meanwhile.
  for (std::vector<changed_file> changed; !(changed = changed_on_disk(files, doc_)).empty();) {
    action answer = ask_about_disk(describe_changes(files, changed));
    if (answer == action::reload) {
      reload();
      return false;
    }
    if (answer != action::overwrite) {
      state_.message = "Not saved.";
      return false;
    }
    write_over(files, changed);
  }
  if (!files.saved_once && !files.changes_on_save.empty() &&
      !ask("Save anyway? The opened files keep their old content as ~ backups.",
           &files.changes_on_save)) {
    state_.message = "Not saved.";
    return false;
  }
  save_outcome outcome = save_painted_files(files, doc_);
  if (!outcome.no_backup.empty()) {
    // Without a backup a save is still a whole file in place of another;
    // only the version before the first save is not kept.
    std::string why = outcome.no_backup;
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    if (!ask(why + ". Save without a backup?")) {
      state_.message = "Not saved.";
      return false;
    }
    outcome = save_painted_files(files, doc_, true);
  }
  state_.message = outcome.message;
  if (outcome.saved) doc_.mark_saved();
  return outcome.saved;
}

std::optional<std::string> painter::ask_name(const std::string& prompt) {
  std::string typed;
  for (;;) {
    state_.message = prompt + cp437::shown_text(typed) + "_  (" + key_hint(mode::file_name, ", ") + ")";
    input in = wait_here();
    // Typed, or pasted all at once.
    if (in.what == input::kind::character) in.text.assign(1, in.character);
    if (in.what == input::kind::character || in.what == input::kind::text) {
      for (char32_t character : in.text) cp437::append_utf8(typed, character);
      continue;
    }
    std::optional<action> what = meaning(mode::file_name, in);
    if (what == action::choose || what == action::cancel) {
      state_.message.clear();
      if (what == action::cancel) return std::nullopt;
      return typed;
    }
    if (what == action::backspace && !typed.empty()) {
      // One character, all of its UTF-8 bytes.
      std::size_t end = typed.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) --end;
      typed.resize(end);
    }
  }
}

void painter::save_as() {
  std::optional<std::string> name = ask_name("Save as: ");
  if (!name || name->empty()) {
    state_.message = name ? "Not saved: no name was typed." : "Not saved.";
    return;
  }
  painted_files target = renamed_files(files_, doc_, screen_files_for(*name));
  if (same_files(target, files_)) {
    save();
    return;
  }
  std::vector<std::string> there = files_in_the_way(target, doc_);
  bool one = there.size() == 1;
  if (!there.empty() && !ask(listed(there) + (one ? " is" : " are") + " there already. Write over " +
                             (one ? "it, keeping it as its ~ backup?" : "them, keeping them as ~ backups?"))) {
    state_.message = "Not saved.";
    return;
  }
  if (!save_to(target)) return;
  // From now on the drawing is the new files: saves, F9 and the checks.
  files_ = std::move(target);
  screen_.files = files_.names;
  state_.name = files_.names.stem;
  findings_revision_ = -1;
}

void painter::offer_recovery(std::optional<recovery_files> found, const std::string& unreadable) {
  recovery_ = std::move(found);
  if (!unreadable.empty()) state_.message = "Not recovered: " + unreadable + ".";
}

void painter::recover(const recovery_files& found) {
  doc_ = document(found.screen, found.entry_name.empty() ? nullptr : &found.entry);
  doc_.mark_unsaved();
  // Kept with an entry file, saved with one.
  if (!found.entry_name.empty()) files_.writes_entry = true;
  anchor_.reset();
  findings_revision_ = -1;
}

void painter::reload() {
  std::string failed = reload_painted_files(files_);
  if (!failed.empty()) {
    state_.message = failed;
    return;
  }
  doc_ = document(files_.screen, files_.entry_file.present ? &files_.entry : nullptr);
  anchor_.reset();
  findings_revision_ = -1;
  state_.message = "Reloaded " + files_.names.screen +
                   (files_.entry_file.present ? " and " + files_.names.entry : "") + " from disk.";
}

void painter::generate() {
  // The outputs are made from the files, so what is on the screen is saved first.
  std::vector<std::string> said;
  if (doc_.modified() || !files_.screen_file.present) {
    if (!save()) return;
    said.push_back(state_.message);
  }
  std::vector<std::string> written;
  std::vector<std::string> unchanged;
  std::string problems;
  for (output_kind kind : screen_.outputs) {
    std::string path = output_path(kind, screen_.files.stem);
    file_facts before;
    bool existed = facts_of_path(path.c_str(), before);
    captured_errors errors;
    int status = write_screen_output(screen_, kind);
    problems += errors.text();
    if (status != exit_ok) continue;
    // A file left alone, holding these bytes already, is the same file with
    // its size and time.
    file_facts after;
    bool same = existed && facts_of_path(path.c_str(), after) && as_known(before, after);
    (same ? unchanged : written).push_back(path);
  }
  std::string outcome;
  if (!written.empty()) outcome = "Wrote " + listed(written);
  if (!unchanged.empty())
    outcome += (outcome.empty() ? "" : "; ") + listed(unchanged) +
               (unchanged.size() == 1 ? " is" : " are") + " unchanged";
  std::size_t count = findings().size();
  if (count > 0) {
    outcome += (outcome.empty() ? "" : "; ") + std::to_string(count) +
               (count == 1 ? " finding, " : " findings, ") + keys_for(mode::edit, action::check) +
               (count == 1 ? " lists it" : " lists them");
  }
  // What went wrong comes first, as the line may be too short for all.
  said.push_back(sentences(problems));
  if (!outcome.empty()) said.push_back(outcome + ".");
  state_.message.clear();
  for (const std::string& part : said)
    if (!part.empty()) state_.message += (state_.message.empty() ? "" : " ") + part;
}

bool painter::need_rectangle() {
  if (anchor_) return true;
  state_.message = "Mark a rectangle first: " + keys_for(mode::edit, action::mark) +
                   " at one corner, then move; or drag with the mouse.";
  return false;
}

void painter::arrow(direction way) {
  if (state_.erasing && !anchor_) {
    doc_.erase_line(way);
  } else if (state_.drawing != line_style::none && !anchor_) {
    doc_.draw(way, state_.drawing);
  } else {
    doc_.move(way);
  }
}

void painter::type(std::u32string_view text) {
  anchor_.reset();
  std::u32string typed(text);
  // A mark that came after the letter it belongs to, in an input of its own.
  if (!typed.empty() && last_typed_ && last_typed_->revision == doc_.revision() &&
      last_typed_->after == doc_.cursor() && last_typed_->in == doc_.current_layer() &&
      cp437::is_composing_mark(typed.front())) {
    int byte = cp437::byte_for(cp437::compose(last_typed_->character, typed.front()));
    if (byte >= 0) {
      doc_.fill({last_typed_->at, last_typed_->at}, static_cast<unsigned char>(byte));
      typed.erase(0, 1);
    }
  }
  last_typed_.reset();
  int left_out = 0;
  char32_t first_left_out = 0;
  // Pasted rows each start at the column the paste began at.
  int first_column = doc_.cursor().column;
  int rows_past_the_end = 0;
  std::optional<typing> refused;  // on this row
  bool said = false;              // a refusal was said
  std::u32string characters = cp437::composed(typed);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    char32_t character = characters[i];
    if (character == '\n') {
      refused.reset();
      if (doc_.cursor().row == screen_rows) {
        rows_past_the_end =
            static_cast<int>(std::count(characters.begin() + i, characters.end(), U'\n'));
        break;
      }
      doc_.type_on_at({first_column, doc_.cursor().row + 1});
      last_typed_.reset();
      continue;
    }
    // A refused character stops the rest of its row, which would land
    // where it was meant to.
    if (refused) continue;
    if (character == '\t') {
      // Blanks to the next tab stop, every 8 columns, and no further than column 80.
      int column = doc_.cursor().column;
      int stop = std::min((column - 1) / 8 * 8 + 9, screen_columns + 1);
      typing outcome = typing::typed;
      for (int c = column; c < stop && outcome == typing::typed; ++c) outcome = doc_.type(' ');
      if (outcome != typing::typed) place(*(refused = outcome));
      said |= refused.has_value();
      continue;
    }
    // Left out are those with no byte, and the bytes a layout file cannot
    // hold, which the document does not store.
    int byte = cp437::byte_for(character);
    cell_position at = doc_.cursor();
    typing outcome = byte < 0 ? typing::not_storable : doc_.type(static_cast<unsigned char>(byte));
    if (outcome == typing::not_storable) {
      if (left_out++ == 0) first_left_out = character;
      continue;
    }
    if (outcome != typing::typed) {
      place(*(refused = outcome));
      said = true;
      continue;
    }
    last_typed_ = typed_cell{character, at, doc_.cursor(), doc_.current_layer(), doc_.revision()};
  }
  if (rows_past_the_end > 0) {
    std::string rows = rows_past_the_end == 1 ? "row" : std::to_string(rows_past_the_end) + " rows";
    state_.message = "Left out the " + rows + " of the paste past row 25.";
    return;
  }
  if (said) return;  // the refusal is the message
  // One line on the bottom row, naming the first character left out.
  if (left_out == 1)
    state_.message = "Left out " + cp437::shown_character(first_left_out) +
                     ", not in code page 437; " + keys_for(mode::edit, action::palette) +
                     " shows the ones there are.";
  else if (left_out > 1)
    state_.message = "Left out " + std::to_string(left_out) +
                     " characters not in code page 437, the first " +
                     cp437::shown_character(first_left_out) + ".";
}

void painter::place(typing outcome) {
  int row = doc_.cursor().row;
  switch (outcome) {
    case typing::typed: return;
    case typing::not_storable:
      state_.message = "That character is not in code page 437; " +
                       keys_for(mode::edit, action::palette) + " shows the ones there are.";
      return;
    case typing::row_full:
      state_.message = "Row " + std::to_string(row) + " is full: column 80 is its last cell.";
      break;
    case typing::no_room:
      state_.message = "Not inserted: row " + std::to_string(row) +
                       " would lose a character off column 80.";
      break;
    case typing::no_room_inside:
      state_.message = "Not inserted: row " + std::to_string(row) +
                       " would push a character into the line at its end.";
      break;
  }
  view_.bell();
}

void painter::act(action what) {
  // Only the arrows, Backspace and Delete go on with a run of changes (a
  // typed word, a line stroke) that undo takes back as one.
  if (what != action::up && what != action::down && what != action::left &&
      what != action::right && what != action::backspace && what != action::delete_here)
    doc_.finish_step();
  switch (what) {
    case action::help: return show_keys();
    case action::save:
      save();
      return;
    case action::save_as: return save_as();
    case action::palette:
      if (std::optional<unsigned char> byte = choose_glyph()) place(doc_.type(*byte));
      return;
    case action::switch_layer:
      doc_.set_layer(doc_.current_layer() == layer::screen ? layer::fields : layer::screen);
      return;
    case action::draw_single:
    case action::draw_double: {
      line_style style = what == action::draw_single ? line_style::single : line_style::double_line;
      // From erasing, the key goes back to drawing in its style.
      state_.drawing = state_.drawing == style && !state_.erasing ? line_style::none : style;
      state_.erasing = false;
      return;
    }
    case action::erase_lines:
      state_.erasing = !state_.erasing;
      return;
    case action::mark:
      if (anchor_) anchor_.reset(); else anchor_ = doc_.cursor();
      return;
    case action::check: return show_findings();
    case action::finding_marks:
      finding_marks_ = !finding_marks_;
      state_.message = finding_marks_ ? "The cells that have findings are marked."
                                      : "The cells that have findings are not marked.";
      return;
    case action::show_status:
      state_.asked = true;
      return;
    case action::generate: return generate();
    case action::quit:
      quit_ = !doc_.modified() || ask("There are unsaved changes. Quit and lose them?");
      return;
    case action::undo:
      if (!doc_.undo()) state_.message = "Nothing to undo.";
      return;
    case action::redo:
      if (!doc_.redo()) state_.message = "Nothing to redo.";
      return;
    case action::toggle_insert: return doc_.toggle_insert();
    case action::up: return arrow(direction::up);
    case action::down: return arrow(direction::down);
    case action::left: return arrow(direction::left);
    case action::right: return arrow(direction::right);
    case action::row_start: return doc_.row_start();
    case action::row_end: return doc_.row_end();
    case action::first_row: return doc_.first_row();
    case action::last_row: return doc_.last_row();
    case action::next_line: return doc_.next_line();
    case action::backspace: return doc_.backspace();
    case action::delete_here:
      if (!anchor_) return doc_.delete_here();
      doc_.clear(*marked());
      anchor_.reset();
      return;
    case action::insert_row: return doc_.insert_row();
    case action::delete_row: return doc_.delete_row();
    case action::box_single:
    case action::box_double:
      if (!need_rectangle()) return;
      doc_.box(*marked(), what == action::box_single ? line_style::single : line_style::double_line);
      anchor_.reset();
      return;
    case action::fill: {
      if (!need_rectangle()) return;
      state_.message = "Fill with: type a character, or " + key_hint(mode::fill, ", ") + ".";
      input in = wait_here();
      state_.message.clear();
      // A character fills; anything else but the palette's key fills nothing.
      int byte = -1;
      if (in.what == input::kind::character) byte = cp437::byte_for(in.character);
      else if (in.what == input::kind::text) byte = cp437::byte_for(in.text.front());
      else if (meaning(mode::fill, in) == action::palette) byte = choose_glyph().value_or(-1);
      if (byte >= 0) doc_.fill(*marked(), static_cast<unsigned char>(byte));
      anchor_.reset();
      return;
    }
    case action::copy:
    case action::cut:
      if (!need_rectangle()) return;
      clipboard_ = what == action::copy ? doc_.copy(*marked()) : doc_.cut(*marked());
      doc_.move_to(marked()->first);
      anchor_.reset();
      return;
    case action::paste:
      if (clipboard_.width == 0)
        state_.message = "Nothing copied yet: mark a rectangle, then " +
                         keys_for(mode::edit, action::copy) + ".";
      else
        doc_.paste(clipboard_);
      return;
    case action::cancel:
      anchor_.reset();
      state_.drawing = line_style::none;
      state_.erasing = false;
      return;
    case action::choose:
    case action::close:
    case action::yes:
    case action::no:
    case action::overwrite:
    case action::reload:
      return;  // the lists' and questions' own, read where they wait
  }
}

int painter::run() try {
  if (recovery_) {
    std::string kept = recovery_->screen_name;
    if (!recovery_->entry_name.empty()) kept += " and " + recovery_->entry_name;
    if (ask("Unsaved changes kept in " + kept + "; recover them?")) {
      recover(*recovery_);
      state_.message = "Recovered the changes kept in " + kept + "; not saved yet.";
    } else {
      state_.message = "Not recovered: the unsaved changes stay in " + kept + ".";
    }
    recovery_.reset();
  }
  // Where it has no row of its own, the status line shows until the first key.
  state_.asked = true;
  while (!quit_) {
    input in = wait_here();
    state_.message.clear();
    state_.asked = false;
    switch (in.what) {
      case input::kind::press:
        doc_.move_to(in.cell);
        anchor_ = in.cell;
        break;
      case input::kind::release:
        doc_.move_to(in.cell);
        if (anchor_ == in.cell) anchor_.reset();
        break;
      case input::kind::character: type(std::u32string(1, in.character)); break;
      case input::kind::text:
        // A marked paste is a step of its own, its rows and all.
        if (in.pasted) doc_.finish_step();
        type(in.text);
        if (in.pasted) doc_.finish_step();
        break;
      case input::kind::key:
        if (std::optional<action> what = meaning(mode::edit, in)) act(*what);
        break;
      default: break;
    }
  }
  return exit_ok;
} catch (const stopped&) {
  // As editors do: a hangup or a request to end loses no work, which the
  // next painter on the drawing offers back.
  if ((painter_stop_signal == SIGHUP || painter_stop_signal == SIGTERM) && doc_.modified())
    ending_note_ = keep_unsaved_changes(files_, doc_);
  // The caller ends the program by the signal once the view is gone.
  return exit_failed;
}

}  // namespace panel
