#include "paint/view.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "charset/cp437.h"
#include "charset/shown_text.h"

namespace paint {

namespace {

enum color_pair : short { field_pair = 1, marked_pair = 2, status_pair = 3 };

// The codes curses reports for the marks a terminal sends around a paste.
constexpr int paste_start_code = KEY_MAX + 1;
constexpr int paste_end_code = KEY_MAX + 2;

// A string capability of the terminal, or nullptr where it has none.
const char* capability(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Puts the glyph of `byte` at a place of the terminal.
void put_glyph(int y, int x, unsigned char byte, attr_t attributes, short pair) {
  wchar_t text[2] = {static_cast<wchar_t>(cp437::glyph(byte)), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair, nullptr);
  mvadd_wch(y, x, &cell);
}

// Puts a line of text at a place of the terminal. The texts name files and
// quote findings, so what a terminal would act on is shown escaped.
void put_text(int y, int x, const std::string& text, attr_t attributes = A_NORMAL) {
  attr_set(attributes, 0, nullptr);
  mvaddnstr(y, x, cp437::shown_text(text).c_str(), std::max(0, COLS - x));
  attr_set(A_NORMAL, 0, nullptr);
}

// Which cells of the screen the data fields cover.
struct field_cells {
  bool covered[screen_rows][screen_columns] = {};
  explicit field_cells(const std::vector<data_field>& fields) {
    for (const data_field& f : fields) {
      for (int c = f.column; c < f.column + f.width; ++c) covered[f.row - 1][c - 1] = true;
    }
  }
};

bool inside(const std::optional<rectangle>& area, cell_position at) {
  return area && at.column >= area->first.column && at.column <= area->last.column &&
         at.row >= area->first.row && at.row <= area->last.row;
}

// The key of a code that curses reports for a key which types nothing.
key curses_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return function_key(code - KEY_F(0));
  static const std::pair<int, key> keys[] = {
      {KEY_UP, key::up},           {KEY_DOWN, key::down},       {KEY_LEFT, key::left},
      {KEY_RIGHT, key::right},     {KEY_HOME, key::home},       {KEY_END, key::end},
      {KEY_PPAGE, key::page_up},   {KEY_NPAGE, key::page_down}, {KEY_IC, key::insert},
      {KEY_DC, key::delete_key},   {KEY_BACKSPACE, key::backspace},
      {KEY_ENTER, key::enter},
  };
  for (auto [curses_code, pressed] : keys) {
    if (code == curses_code) return pressed;
  }
  return key::other;
}

}  // namespace

terminal_view::terminal_view() {
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) return;
  ready_ = true;
  raw();  // Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-C come as keys
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(100);  // long enough for a key sequence on a busy machine
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
  if (has_colors()) {
    start_color();
    use_default_colors();
    init_pair(field_pair, COLOR_BLACK, COLOR_CYAN);
    init_pair(marked_pair, COLOR_BLACK, COLOR_YELLOW);
    init_pair(status_pair, COLOR_BLACK, COLOR_WHITE);
  }
  // Where terminfo tells how (BE and BD turn it on and off, PS and PE are
  // the marks), a paste comes marked, so that it is typed as one and its
  // line breaks and control characters are never taken for keys.
  pastes_marked_ = capability("BE") && capability("BD") && capability("PS") &&
                   capability("PE") && define_key(capability("PS"), paste_start_code) == OK &&
                   define_key(capability("PE"), paste_end_code) == OK;
  mark_pastes(true);
}

void terminal_view::mark_pastes(bool on) {
  if (!pastes_marked_) return;
  putp(capability(on ? "BE" : "BD"));
  std::fflush(stdout);
}

terminal_view::~terminal_view() {
  if (!ready_) return;
  mark_pastes(false);
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
}

void terminal_view::suspend() {
  if (!ready_) return;
  mark_pastes(false);
  endwin();
}

void terminal_view::resume() {
  if (!ready_) return;
  // Leaving first makes the refresh set everything up again: the modes, the
  // alternate screen, the keypad and the mouse.
  endwin();
  clearok(curscr, TRUE);
  refresh();
  mark_pastes(true);
}

bool terminal_view::big_enough() const {
  return LINES >= smallest_rows && COLS >= smallest_columns;
}

void terminal_view::show_too_small() {
  erase();
  std::string size = std::to_string(COLS) + " by " + std::to_string(LINES);
  put_text(0, 0, "panel paint needs a terminal of at least " + std::to_string(smallest_columns) +
                     " by " + std::to_string(smallest_rows) + ";");
  put_text(1, 0, "this one is " + size + ". Make the window larger to go on.");
  curs_set(0);
  refresh();
}

void terminal_view::show(const document& doc, const std::optional<rectangle>& marked,
                         const status& state) {
  erase();
  layout_ = layout_for(LINES, COLS);
  // The cursor's row stays in sight: the shown rows move only as far as it takes.
  int rows = layout_.rows_shown;
  int row_now = doc.cursor().row;
  if (row_now < top_) top_ = row_now;
  if (row_now >= top_ + rows) top_ = row_now - rows + 1;
  top_ = std::clamp(top_, 1, screen_rows - rows + 1);
  bool fields_layer = doc.current_layer() == layer::fields;
  field_cells fields(doc.fields());
  bool found[screen_rows][screen_columns] = {};
  for (cell_position at : state.finding_cells) found[at.row - 1][at.column - 1] = true;
  for (int row = top_; row < top_ + rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      cell_position at{column, row};
      char byte = document::cell(doc.screen(), at);
      attr_t attributes = A_NORMAL;
      short pair = 0;
      char mark = document::cell(doc.marks(), at);
      if (fields_layer) {
        // The screen dimmed, the marks on top.
        if (mark != ' ') byte = mark; else attributes = A_DIM;
      }
      if (fields.covered[row - 1][column - 1]) {
        attributes = has_colors() ? A_NORMAL : A_REVERSE;
        pair = field_pair;
      }
      if (inside(marked, at)) {
        attributes = has_colors() ? A_NORMAL : A_REVERSE | A_UNDERLINE;
        pair = marked_pair;
      }
      // Over whatever else the cell shows, as it may be a field or marked.
      if (found[row - 1][column - 1]) attributes |= A_BOLD | A_UNDERLINE;
      put_glyph(row - top_, column - 1, static_cast<unsigned char>(byte), attributes, pair);
    }
  }
  // Where the screen ends, on a terminal larger than it.
  if (layout_.frame_right) mvvline(0, screen_columns, ACS_VLINE, rows);
  if (layout_.frame_bottom) {
    mvhline(screen_rows, 0, ACS_HLINE, screen_columns);
    if (layout_.frame_right) mvaddch(screen_rows, screen_columns, ACS_LRCORNER);
  }
  attr_t status_look = has_colors() ? COLOR_PAIR(status_pair) : A_REVERSE;
  static const std::string hint_line = key_hint(mode::edit, "  ", true);
  // Sharing its row, the status line ends with as much of the hint as fits: the key list's key.
  std::string hint = layout_.shared() ? hint_line.substr(0, hint_line.find("  ")) : "";
  int status_row = layout_.status_row_for(doc.cursor().row - top_);
  if (layout_.on_demand) {
    // Over the grid, on a row of its own look, so it is not taken for the drawing.
    if (state.asked || !state.message.empty()) {
      put_text(status_row, 0, std::string(screen_columns, ' '), status_look);
      put_text(status_row, 0,
               state.message.empty()
                   ? status_line(doc, marked.has_value(), state, layout_, top_, hint)
                   : state.message,
               status_look);
    }
  } else if (layout_.shared() && !state.message.empty()) {
    put_text(status_row, 0, state.message);
  } else {
    std::string line = status_line(doc, marked.has_value(), state, layout_, top_, hint);
    line.resize(screen_columns, ' ');
    put_text(status_row, 0, line, status_look);
  }
  if (!layout_.shared())
    put_text(layout_.message_row, 0, state.message.empty() ? hint_line : state.message);
  move(doc.cursor().row - top_, doc.cursor().column - 1);
  curs_set(1);
  refresh();
}

void terminal_view::bell() { beep(); }

void terminal_view::show_help(const std::vector<std::string>& lines, int first) {
  erase();
  put_text(0, 0, "panel paint: the keys (" + key_hint(mode::help, ", ") + ")", A_BOLD);
  put_text(1, 0, "Typing puts a character at the cursor; drag with the mouse to mark a rectangle.");
  int y = 3;
  for (int i = first; i < static_cast<int>(lines.size()) && y < LINES; ++i, ++y)
    put_text(y, 0, lines[i]);
  curs_set(0);
  refresh();
}

void terminal_view::show_palette(unsigned char selected) {
  // A box of 16 rows of 16 glyphs over the middle of the screen.
  const int top = 3;
  const int left = 14;
  const int width = palette_columns * 3 + 2;
  for (int y = 0; y < palette_columns + 4; ++y) put_text(top + y, left, std::string(width, ' '));
  char byte_title[32];
  std::snprintf(byte_title, sizeof byte_title, " byte 0x%02X (%d): ", selected, selected);
  put_text(top, left, byte_title + key_hint(mode::palette, ", ") + " ", A_BOLD);
  for (int byte = 0; byte < 256; ++byte) {
    if (!layout_can_hold(static_cast<unsigned char>(byte))) continue;
    int y = top + 2 + byte / palette_columns;
    int x = left + 2 + (byte % palette_columns) * 3;
    attr_t look = byte == selected ? A_REVERSE : A_NORMAL;
    put_glyph(y, x, static_cast<unsigned char>(byte), look, 0);
  }
  move(top + 2 + selected / palette_columns, left + 2 + (selected % palette_columns) * 3);
  curs_set(1);
  refresh();
}

void terminal_view::show_list(const std::string& title, const std::vector<std::string>& lines,
                              int selected) {
  erase();
  put_text(0, 0, title, A_BOLD);
  // Long lines go on in the next rows; the list starts where the selected
  // line can be seen.
  std::size_t width = static_cast<std::size_t>(std::max(COLS, 1));
  std::vector<std::pair<std::string, bool>> rows;
  int selected_row = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (i == selected) selected_row = static_cast<int>(rows.size());
    std::size_t at = 0;
    do rows.push_back({lines[i].substr(at, width), i == selected});
    while ((at += width) < lines[i].size());
  }
  int visible = LINES - 2;
  int first = std::max(0, selected_row - visible + 2);
  for (int i = first; i < static_cast<int>(rows.size()) && i - first < visible; ++i)
    put_text(2 + i - first, 0, rows[i].first, rows[i].second ? A_REVERSE : A_NORMAL);
  curs_set(0);
  refresh();
}

input terminal_view::read_one(int wait) {
  timeout(wait);
  wint_t code;
  int got = get_wch(&code);
  input in;
  if (got == ERR) return in;
  if (got == KEY_CODE_YES) {
    if (code == paste_start_code && pastes_marked_) return read_paste();
    if (code == KEY_RESIZE) {
      in.what = input::kind::resize;
    } else if (code == KEY_MOUSE) {
      MEVENT event;
      if (getmouse(&event) != OK || event.y >= layout_.rows_shown || event.x >= screen_columns)
        return in;
      in.what = event.bstate & BUTTON1_PRESSED ? input::kind::press : input::kind::release;
      in.cell = {event.x + 1, event.y + top_};
    } else {
      in.what = input::kind::key;
      in.pressed = curses_key(static_cast<int>(code));
    }
    return in;
  }
  // A tab types blanks, so it is a character here and no key.
  std::optional<key> control = code == '\t' ? std::nullopt : control_key(code);
  if (control) {
    in.what = input::kind::key;
    in.pressed = *control;
  } else {
    in.what = input::kind::character;
    in.character = static_cast<char32_t>(code);
  }
  return in;
}

input terminal_view::read_paste() {
  input in;
  in.what = input::kind::text;
  in.pasted = true;
  bool after_return = false;
  for (;;) {
    // A paste comes all at once; a terminal that never sends its end
    // mark ends it by falling silent.
    timeout(500);
    wint_t code;
    int got = get_wch(&code);
    if (got == ERR || (got == KEY_CODE_YES && code == paste_end_code)) break;
    if (got == KEY_CODE_YES) continue;  // what curses read as a key is no text
    // A line ends with CR, LF or both; other control characters are left out.
    bool line_feed_after_return = code == '\n' && after_return;
    after_return = code == '\r';
    if (line_feed_after_return) continue;
    if (code == '\r' || code == '\n') in.text += U'\n';
    else if (code == '\t' || (code >= 0x20 && (code < 0x7F || code > 0x9F)))
      in.text += static_cast<char32_t>(code);
  }
  if (in.text.empty()) return {};
  return in;
}

input terminal_view::next_input() {
  if (pending_) {
    input in = std::move(*pending_);
    pending_.reset();
    return in;
  }
  input in = read_one(100);
  if (in.what != input::kind::character) return in;
  // The characters that are there already came with this one, as a paste
  // sends them; what else comes is kept for the next call.
  std::u32string text(1, in.character);
  for (;;) {
    input more = read_one(0);
    if (more.what == input::kind::character) {
      text += more.character;
      continue;
    }
    if (more.what != input::kind::none) pending_ = std::move(more);
    break;
  }
  if (text.size() == 1) return in;
  input run;
  run.what = input::kind::text;
  run.text = std::move(text);
  return run;
}

}  // namespace paint
