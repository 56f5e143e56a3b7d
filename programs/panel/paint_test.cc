// Drives the real `panel paint` in a detached tmux pane as a user would:
// keys sent with send-keys, the screen read with capture-pane, the saved
// files compared byte for byte.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "test_paths.h"
#include "charset/cp437.h"
#include "layout/layout_grid.h"
#include "paint/keys.h"
#include "testing/cp437.h"
#include "testing/scratch.h"
#include "testing/tmux.h"
#include "testing/tool_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using keys = std::vector<std::string>;

const fs::path examples = PANEL_EXAMPLES_DIR;


// Lines of UTF-8 text as a DOS text file in code page 437.
std::string dos_file(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += testing_support::utf8_to_cp437(line) + "\r\n";
  return file;
}

// tmux's word on the pane's terminal: on the alternate screen (1 or 0),
// then reporting the mouse (1 or 0).
std::string tmux_terminal_state(const tmux_pane& pane) {
  std::string state =
      pane.tmux({"display-message", "-p", "-t", "test", "#{alternate_on} #{mouse_any_flag}"}).output;
  while (!state.empty() && state.back() == '\n') state.pop_back();
  return state;
}

// What `panel paint` is given: NAME, or options and NAME.
struct paint_arguments {
  paint_arguments(const char* name) : list{name} {}
  paint_arguments(const std::string& name) : list{name} {}
  paint_arguments(std::initializer_list<std::string> all) : list(all) {}
  std::vector<std::string> list;
};

// A pane's size, columns by rows.
struct pane_size {
  int columns = 80;
  int rows = 27;
};

// `panel paint NAME` in a pane of its own, in `folder`. The shell around it
// records the terminal's settings before and after, the painter's process id
// and its exit status.
class painter_pane {
 public:
  // `locale` sets LC_ALL for the painter; the pane's own is C.UTF-8. `setup`
  // runs in the pane's shell first (limits, umask); the files the shell
  // writes have names that start with `tag`, for two panes in one folder.
  // `runner` goes before the program, as a command that runs it (setpriv).
  painter_pane(const fs::path& folder, const paint_arguments& arguments,
               const std::string& locale = "C.UTF-8", const std::string& setup = "",
               const std::string& tag = "", const std::string& runner = "",
               pane_size size = {})
      : pane_(find_program("tmux")), folder_(folder), tag_(tag) {
    std::string quoted;
    for (const std::string& argument : arguments.list) quoted += " '" + argument + "'";
    std::string command = setup + "stty -g > " + tag + "stty.before; LC_ALL=" + locale +
                          " sh -c 'echo $$ > " + tag + "pid; exec " + runner +
                          " \"$0\" paint \"$@\"' '" + std::string(PANEL_PATH) + "'" + quoted +
                          "; echo $? > " + tag + "status; stty -g > " + tag + "stty.after; touch " +
                          tag + "ended";
    EXPECT_TRUE(pane_.start(folder, size.columns, size.rows, command));
  }
  painter_pane(const fs::path& folder, const paint_arguments& arguments, pane_size size)
      : painter_pane(folder, arguments, "C.UTF-8", "", "", "", size) {}

  void send(const keys& names) { EXPECT_TRUE(pane_.send_keys(names)); }
  void type(const std::string& text) { EXPECT_TRUE(pane_.send_keys({text}, true)); }
  void resize(int width, int height) { EXPECT_TRUE(pane_.resize(width, height)); }
  // Pastes `text` as tmux does, marked as a paste where the painter asked
  // the terminal for that, each line feed sent as a carriage return.
  void paste(const std::string& text) {
    EXPECT_EQ(pane_.tmux({"set-buffer", "-b", "pasted", "--", text}).exit_status, 0);
    EXPECT_EQ(pane_.tmux({"paste-buffer", "-p", "-b", "pasted", "-t", "test"}).exit_status, 0);
  }
  std::string screen() const { return pane_.capture(); }
  // What the pane shows with the escape sequences of its colours and
  // attributes, as tmux writes them ("\x1b[1;4m" before a bold underlined cell).
  std::string screen_with_attributes() const {
    return pane_.tmux({"capture-pane", "-e", "-p", "-t", "test"}).output;
  }

  // Polls the screen until it shows `text`; false after ten seconds.
  bool shows(const std::string& text) {
    return wait_until([&] { return screen().find(text) != std::string::npos; }, ten_seconds);
  }
  // Waits for the painter to end; its exit status, or -1.
  int exit_status() {
    if (!wait_until([&] { return fs::exists(folder_ / (tag_ + "ended")); }, ten_seconds)) return -1;
    return std::stoi(read_file(folder_ / (tag_ + "status")));
  }
  pid_t pid() {
    fs::path file = folder_ / (tag_ + "pid");
    wait_until([&] { return fs::exists(file) && fs::file_size(file) > 0; }, ten_seconds);
    return std::stoi(read_file(file));
  }
  // Whether the terminal is on the alternate screen and reports the mouse,
  // as tmux keeps them for the pane: "1 1" while the painter has it.
  std::string terminal_state() const { return tmux_terminal_state(pane_); }
  // Whether the painter rang the terminal's bell since the pane started.
  bool bell_rung() const {
    return pane_.tmux({"display-message", "-p", "-t", "test", "#{window_bell_flag}"}).output ==
           "1\n";
  }

 private:
  static constexpr std::chrono::seconds ten_seconds{10};
  tmux_pane pane_;
  fs::path folder_;
  std::string tag_;
};

class paint : public ::testing::Test {
 protected:
  void SetUp() override {
    if (find_program("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  }
  // What the status line shows for the cursor at (column,row).
  static std::string at(int column, int row) {
    return std::string("(").append(std::to_string(column)).append(",").append(std::to_string(row)) + ")";
  }
  scratch_folder folder;
};

keys repeat(const std::string& key, int times) { return keys(times, key); }

keys operator+(keys a, const keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The name tmux gives a key of the table.
std::string tmux_name(::paint::key_stroke stroke) {
  std::string name = ::paint::key_name(stroke);
  const std::pair<const char*, const char*> renamed[] = {
      {"Esc", "Escape"}, {"PageUp", "PPage"},  {"PageDown", "NPage"},
      {"Insert", "IC"},  {"Delete", "DC"},     {"Backspace", "BSpace"},
  };
  for (auto [ours, theirs] : renamed) {
    if (name == ours) return theirs;
  }
  if (name.rfind("Ctrl-", 0) == 0)
    return "C-" + std::string(1, static_cast<char>(name[5] - 'A' + 'a'));
  return name;
}

// The tmux name of the first key bound to `what` in mode `in`.
std::string tmux_key(::paint::mode in, ::paint::action what) {
  for (const ::paint::key_binding& binding : ::paint::key_bindings()) {
    if (binding.in == in && binding.what == what) return tmux_name(binding.stroke);
  }
  ADD_FAILURE() << "no key for action " << static_cast<int>(what);
  return "";
}

// Row `row` of what the pane shows, counted from 0.
std::string row_of(const std::string& shown, int row) {
  std::size_t start = 0;
  for (int i = 0; i < row && start != std::string::npos; ++i) start = shown.find('\n', start) + 1;
  return shown.substr(start, shown.find('\n', start) - start);
}

TEST_F(paint, draw_a_box_label_it_mark_three_fields_save_and_generate) {
  painter_pane pane(folder.path(), "card");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.send(keys{"F6"} + repeat("Right", 29) + repeat("Down", 4) + repeat("Left", 29) +
            repeat("Up", 4) + keys{"F6", "Down", "Right", "Right"});
  ASSERT_TRUE(pane.shows(at(3, 2))) << pane.screen();
  pane.type("Name:");
  pane.send({"Enter", "Right", "Right"});
  pane.type("City:");
  pane.send({"Enter", "Right", "Right"});
  pane.type("Zip:");
  pane.send({"F4", "PageUp", "Home", "Down"});
  pane.send(repeat("Right", 8));
  pane.type("__________");
  pane.send({"Enter"});
  pane.send(repeat("Right", 8));
  pane.type("________");
  pane.send({"Enter"});
  pane.send(repeat("Right", 8));
  pane.type("99999");
  ASSERT_TRUE(pane.shows(at(14, 4) + "  fields  overwrite  modified")) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved card.scr and card.ent.")) << pane.screen();

  std::string top = "╔" + std::string() , bottom;
  for (int i = 0; i < 28; ++i) top += "═";
  top += "╗";
  bottom = "╚" + top.substr(std::string("╔").size(), 28 * std::string("═").size()) + "╝";
  auto row = [](const std::string& text) { return "║ " + text + std::string(27 - text.size(), ' ') + "║"; };
  EXPECT_EQ(read_file(folder / "card.scr"),
            dos_file({top, row("Name:"), row("City:"), row("Zip:"), bottom}));
  EXPECT_EQ(read_file(folder / "card.ent"),
            dos_file({top, row("Name: __________"), row("City: ________"), row("Zip:  99999"), bottom}));
  EXPECT_FALSE(fs::exists(folder / "card.scr~"));

  // F9 writes what panelpas and panelc write from the saved files.
  pane.send({"F9"});
  ASSERT_TRUE(pane.shows("Wrote card.inc and card.h.")) << pane.screen();
  std::string pascal = read_file(folder / "card.inc");
  std::string c = read_file(folder / "card.h");
  EXPECT_NE(pascal.find("{  DATA FIELD COORDINATES AND LENGTHS }  {  10-column data field at (9,2)  }\r\n"
                        "  {  8-column data field at (9,3)  }\r\n"
                        "  {  5-column data field at (9,4)  }\r\nEND;"),
            std::string::npos)
      << pascal;
  run_options options;
  options.directory = folder.path();
  ASSERT_EQ(run_program(PANELPAS_PATH, {"card"}, options).exit_status, 0);
  ASSERT_EQ(run_program(PANELC_PATH, {"card"}, options).exit_status, 0);
  EXPECT_EQ(read_file(folder / "card.inc"), pascal);
  EXPECT_EQ(read_file(folder / "card.h"), c);
  // And the C compiles and paints the card as drawn.
  write_file(folder / "main.c", c_console("static ") +
                                    "#include \"card.h\"\n"
                                    "int main(void) {\n"
                                    "  console_clear();\n"
                                    "  card_screen();\n"
                                    "  console_show();\n"
                                    "  return 0;\n"
                                    "}\n");
  std::vector<std::string> paintings = compile_and_run_c(folder.path(), {"main.c"});
  EXPECT_EQ(paintings.size(), 2u);
  for (const std::string& painted : paintings)
    expect_same_screen(first_rows(painted), drawn_rows(read_file(folder / "card.scr")));
  // With unsaved changes, F9 saves first.
  pane.type("9");
  pane.send({"F9"});
  ASSERT_TRUE(pane.shows("Saved card.scr and card.ent. Wrote card.inc and card.h.")) << pane.screen();
  EXPECT_NE(read_file(folder / "card.inc").find("6-column data field at (9,4)"), std::string::npos);
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
}

// F9 writes the outputs that the project file names for the screen, as
// panel generate writes them, and counts the findings that matter for those
// outputs, as F8 lists them; without a project file, the classic files.
TEST_F(paint, f9_writes_the_outputs_of_the_project_file_and_counts_their_findings) {
  // The apostrophe ends a classic Pascal string, which panel generate's
  // escaping cures; the entry file shifted one column is wrong for both.
  const std::string screen = "  Customer's name:\r\n  Name:\r\n";
  const std::string entry = "  Customer's name: __________\r\n   Name: ____\r\n";
  const std::string overlap = "login.ent:2:4: warning: data field of 5 columns at (4,2) covers 'a'";
  struct {
    const char* folder;
    const char* project;  // panel.toml, or null for none
    int findings;
    const char* wrote;
    bool classic;
    const char* cannot;  // what F9 says when login.h is a folder, as panel generate says it
  } cases[] = {
      {"project", "outputs = [\"pascal\", \"c\"]\n", 1,
       "Wrote login.inc and login.h; 1 finding, F8 lists it.", false,
       "login.h: error: cannot be created: Is a directory."},
      {"classic", nullptr, 2, "Wrote login.inc and login.h; 2 findings, F8 lists them.", true,
       "login.h: error: cannot be created."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::path place = folder / c.folder;
    fs::create_directory(place);
    if (c.project) write_file(place / "panel.toml", c.project);
    write_file(place / "login.scr", screen);
    write_file(place / "login.ent", entry);
    painter_pane pane(place, "login");
    std::string count = std::to_string(c.findings) + (c.findings == 1 ? " finding" : " findings");
    ASSERT_TRUE(pane.shows(count + "  CP437  login")) << pane.screen();
    pane.send({"F9"});
    ASSERT_TRUE(pane.shows(c.wrote)) << pane.screen();
    // F8 lists as many as were counted, the cured apostrophe only for the classic files.
    pane.send({"F8"});
    ASSERT_TRUE(pane.shows(overlap)) << pane.screen();
    std::string listed = pane.screen();
    std::size_t warnings = 0;
    for (std::size_t at = 0; (at = listed.find(": warning: ", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, static_cast<std::size_t>(c.findings)) << listed;
    EXPECT_EQ(listed.find("[pascal-quote]") != std::string::npos, c.classic) << listed;
    pane.send({"Escape"});

    std::string pascal = read_file(place / "login.inc");
    std::string code = read_file(place / "login.h");
    EXPECT_EQ(pascal.find("loginFields") != std::string::npos, !c.classic) << pascal;
    auto written_at = fs::last_write_time(place / "login.inc");
    run_options options;
    options.directory = place;
    options.capture_errors = true;
    if (c.classic) {
      ASSERT_EQ(run_program(PANELPAS_PATH, {"login"}, options).exit_status, 0);
      ASSERT_EQ(run_program(PANELC_PATH, {"login"}, options).exit_status, 0);
    } else {
      // panel generate on the saved drawing finds the files as F9 wrote them
      // and leaves them alone; it warns of what F8 lists, once for both outputs.
      run_result generated = run_program(PANEL_PATH, {"generate"}, options);
      EXPECT_EQ(generated.exit_status, 0) << generated.errors;
      std::string line = generated.errors.substr(0, generated.errors.find('\n') + 1);
      EXPECT_TRUE(line.starts_with(overlap)) << generated.errors;
      EXPECT_EQ(generated.errors, line);
      EXPECT_EQ(fs::last_write_time(place / "login.inc"), written_at);
    }
    written_at = fs::last_write_time(place / "login.inc");
    EXPECT_EQ(read_file(place / "login.inc"), pascal);
    EXPECT_EQ(read_file(place / "login.h"), code);

    // Nothing changed since, and F9 says so.
    pane.send({"F9"});
    ASSERT_TRUE(pane.shows("login.inc and login.h are unchanged; " + count)) << pane.screen();
    EXPECT_EQ(fs::last_write_time(place / "login.inc"), written_at);
    // An output that cannot be written is told of; the other is written.
    fs::remove(place / "login.h");
    fs::create_directory(place / "login.h");
    pane.send({"F9"});
    // (The status line ends at the terminal's edge.)
    ASSERT_TRUE(pane.shows(c.cannot + std::string(" login.inc is unchanged;"))) << pane.screen();
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
}

// A project that makes only the classic Pascal file counts no finding that
// only C suffers from, and F9 writes that file alone.
TEST_F(paint, f9_writes_only_the_configured_output_and_counts_only_its_findings) {
  write_file(folder / "panel.toml", "outputs = [\"classic-pascal\"]\n");
  write_file(folder / "say.scr", "  Say \"cheese\", Customer's name:\r\n");
  painter_pane pane(folder.path(), "say");
  ASSERT_TRUE(pane.shows("1 finding  CP437  say")) << pane.screen();
  pane.send({"F9"});
  ASSERT_TRUE(pane.shows("Wrote say.inc; 1 finding, F8 lists it.")) << pane.screen();
  EXPECT_FALSE(fs::exists(folder / "say.h"));
  pane.send({"F8"});
  ASSERT_TRUE(pane.shows("[pascal-quote]")) << pane.screen();
  EXPECT_EQ(pane.screen().find("[c-quote]"), std::string::npos) << pane.screen();
  pane.send({"Escape", "C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
  std::string written = read_file(folder / "say.inc");
  run_options options;
  options.directory = folder.path();
  ASSERT_EQ(run_program(PANELPAS_PATH, {"say"}, options).exit_status, 0);
  EXPECT_EQ(read_file(folder / "say.inc"), written);
  // What the project ignores, as panel check does, the painter does not count.
  write_file(folder / "panel.toml", "outputs = [\"classic-pascal\"]\nignore = [\"pascal-quote\"]\n");
  painter_pane again(folder.path(), "say", "C.UTF-8", "", "again.");
  ASSERT_TRUE(again.shows("0 findings  CP437  say")) << again.screen();
  again.send({"C-q"});
  EXPECT_EQ(again.exit_status(), 0);
}

// The project file says how the drawing is read, and --input wins over it;
// --config names the project file and --no-config reads none.
TEST_F(paint, the_project_file_says_how_the_drawing_is_read) {
  write_file(folder / "panel.toml", "input = \"utf-8\"\n");
  write_file(folder / "other.toml", "input = \"cp437\"\n");
  fs::create_directory(folder / "sub");
  struct {
    paint_arguments arguments;
    const char* status;
  } cases[] = {
      {"fresh", "  UTF-8  fresh"},
      {"sub/fresh", "  UTF-8  sub/fresh"},
      {{"--input=cp437", "fresh"}, "  CP437  fresh"},
      {{"--no-config", "fresh"}, "  CP437  fresh"},
      {{"--config", "other.toml", "fresh"}, "  CP437  fresh"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    painter_pane pane(folder.path(), c.arguments, "C.UTF-8", "", std::to_string(++count) + ".");
    ASSERT_TRUE(pane.shows(c.status)) << pane.screen();
    EXPECT_NE(pane.screen().find("overwrite  new file  "), std::string::npos) << pane.screen();
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
  // A project file that is wrong stops the painter before it takes the terminal.
  write_file(folder / "panel.toml", "outputs = [\"basic\"]\n");
  run_options options;
  options.directory = folder.path();
  options.capture_errors = true;
  run_result wrong = run_program(PANEL_PATH, {"paint", "fresh"}, options);
  EXPECT_EQ(wrong.exit_status, 2);
  EXPECT_TRUE(wrong.errors.starts_with("panel.toml:1:")) << wrong.errors;
}

// Draws a window (a box with a cross in it) for each pair of styles: the
// top, the right side and the upright in the first, the rest in the second,
// so that every corner, tee and cross of single and double lines shows.
TEST_F(paint, corners_tees_and_crosses_where_single_and_double_lines_meet) {
  painter_pane pane(folder.path(), "lines");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  const char* pairs[4][2] = {{"F5", "F5"}, {"F5", "F6"}, {"F6", "F5"}, {"F6", "F6"}};
  keys all;
  for (int i = 0; i < 4; ++i) {
    std::string first = pairs[i][0], second = pairs[i][1];
    keys change = first == second ? keys{} : keys{second};
    all = all + keys{"PageUp", "Home"} + repeat("Right", 10 * i) + keys{first} +
          repeat("Right", 6) + repeat("Down", 4) + change + repeat("Left", 6) + repeat("Up", 4) +
          keys{second} + repeat("Right", 3) + keys{first} + repeat("Down", 4) + keys{first} +
          repeat("Up", 2) + repeat("Left", 3) + keys{second} + repeat("Right", 6) + keys{second};
  }
  pane.send(all);
  std::string expected =
      "┌──┬──┐   ╓──┬──┐   ╒══╦══╗   ╔══╦══╗\n"
      "│  │  │   ║  │  │   │  ║  ║   ║  ║  ║\n"
      "├──┼──┤   ╠══╪══╡   ├──╫──╢   ╠══╬══╣\n"
      "│  │  │   ║  │  │   │  ║  ║   ║  ║  ║\n"
      "└──┴──┘   ╚══╧══╛   └──╨──╜   ╚══╩══╝\n";
  // The last key draws the last cell of the last window.
  ASSERT_TRUE(pane.shows("├──╫──╢   ╠══╬══╣")) << pane.screen();
  std::string shown = pane.screen();
  std::string top;
  for (int row = 0, start = 0; row < 5; ++row) {
    std::size_t end = shown.find('\n', start);
    top += shown.substr(start, end - start + 1);
    start = static_cast<int>(end) + 1;
  }
  EXPECT_EQ(top, expected);
}

TEST_F(paint, the_example_saved_unchanged_loads_and_generates_as_before) {
  for (const char* file : {"form.scr", "form.ent"})
    fs::copy_file(examples / file, folder / file);
  painter_pane pane(folder.path(), "form.scr");
  ASSERT_TRUE(pane.shows("saved     0 findings  CP437  form")) << pane.screen();
  pane.send({"F2"});
  ASSERT_TRUE(pane.shows("Saved form.scr and form.ent.")) << pane.screen();
  for (const char* file : {"form.scr", "form.ent"}) {
    std::string original = read_file(examples / file);
    // The loaded-and-saved form: the same rows, without the final Ctrl-Z.
    EXPECT_EQ(read_file(folder / file) + "\x1a", original) << file;
    EXPECT_EQ(read_file(folder / (std::string(file) + "~")), original) << file;
  }
  run_options options;
  options.directory = folder.path();
  for (auto [program, output] : {std::pair{PANELPAS_PATH, "form.inc"}, {PANELC_PATH, "form.h"}}) {
    ASSERT_EQ(run_program(program, {"form"}, options).exit_status, 0);
    EXPECT_EQ(read_file(folder / output), read_file(examples / output)) << output;
  }
  pane.send({"F10"});
  EXPECT_EQ(pane.exit_status(), 0);
}

TEST_F(paint, every_storable_byte_from_the_palette_survives_save_and_load) {
  painter_pane pane(folder.path(), "glyphs");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  keys all;
  std::string expected_rows[4];
  int placed = 0;
  for (int byte = 1; byte < 256; ++byte) {
    if (!layout_can_hold(static_cast<unsigned char>(byte))) continue;
    if (placed > 0 && placed % 80 == 0) all.push_back("Enter");
    all = all + (placed == 0 ? keys{"F3", "Enter"} : keys{"F3", "Right", "Enter"});
    expected_rows[placed / 80] += static_cast<char>(byte);
    ++placed;
  }
  ASSERT_EQ(placed, 251);
  pane.send(all);
  ASSERT_TRUE(pane.shows(at(12, 4))) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved glyphs.scr.")) << pane.screen();
  std::string expected;
  for (const std::string& row : expected_rows) expected += row + "\r\n";
  EXPECT_EQ(read_file(folder / "glyphs.scr"), expected);
  EXPECT_FALSE(fs::exists(folder / "glyphs.ent"));
  // What is on the screen is what was saved: row 4 as code page 437 glyphs.
  EXPECT_NE(pane.screen().find(cp437::to_utf8(expected_rows[3])), std::string::npos);
}

TEST_F(paint, undo_back_to_the_start_gives_the_opened_grids) {
  for (const char* file : {"form.scr", "form.ent"})
    fs::copy_file(examples / file, folder / file);
  painter_pane pane(folder.path(), "form");
  ASSERT_TRUE(pane.shows("saved     0 findings  CP437  form")) << pane.screen();
  pane.send({"Down", "Down", "Down", "Home", "Right", "Right", "Right", "IC"});
  ASSERT_TRUE(pane.shows(at(4, 4) + "   screen  insert     saved")) << pane.screen();
  pane.type("xyz");
  // Insert moves the rest of the row right, up to the box's side, which stays.
  ASSERT_TRUE(pane.shows("  ║xyz  Customer no. :")) << pane.screen();
  ASSERT_TRUE(pane.shows("  ║xyz  Customer no. :                        Date :                         ║\n"))
      << pane.screen();
  pane.send({"IC", "End"});
  pane.type("xyz");
  pane.send(keys{"F5"} + repeat("Down", 3) + repeat("Left", 5) + keys{"F5", "C-n", "F4"});
  pane.type("____");
  pane.send({"PageDown", "C-k", "F7", "Up", "Up", "Left", "C-d"});
  ASSERT_TRUE(pane.shows("modified")) << pane.screen();
  pane.send(repeat("C-z", 30));
  ASSERT_TRUE(pane.shows("Nothing to undo.")) << pane.screen();
  EXPECT_NE(pane.screen().find("  saved  "), std::string::npos) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved form.scr and form.ent.")) << pane.screen();
  for (const char* file : {"form.scr", "form.ent"})
    EXPECT_EQ(read_file(folder / file) + "\x1a", read_file(examples / file)) << file;
  pane.send({"C-y", "C-y"});
  ASSERT_TRUE(pane.shows("modified")) << pane.screen();
}

TEST_F(paint, quitting_with_unsaved_changes_asks_first) {
  fs::copy_file(examples / "form.scr", folder / "form.scr");
  painter_pane pane(folder.path(), "form");
  ASSERT_TRUE(pane.shows("saved     0 findings  CP437  form")) << pane.screen();
  pane.type("x");
  pane.send({"C-q"});
  ASSERT_TRUE(pane.shows("There are unsaved changes. Quit and lose them? (y/n)")) << pane.screen();
  pane.send({"n"});
  ASSERT_TRUE(pane.shows("F1 keys")) << pane.screen();
  pane.send({"F10"});
  ASSERT_TRUE(pane.shows("Quit and lose them? (y/n)")) << pane.screen();
  pane.send({"Escape"});
  ASSERT_TRUE(pane.shows("F1 keys")) << pane.screen();
  pane.send({"C-q", "y"});
  EXPECT_EQ(pane.exit_status(), 0);
  EXPECT_EQ(read_file(folder / "form.scr"), read_file(examples / "form.scr"));
  EXPECT_FALSE(fs::exists(folder / "form.ent"));
}

// From 80 by 24 up the painter works. With 25 rows or fewer every row
// shows the screen, scrolling at 24 to keep the cursor's row in sight, and
// the status line has no row of its own: it shows at the start, on Ctrl-G
// and with every message until the next key, over the last row or, when the
// cursor is there, the first. At 26 rows it shares its row with the hint;
// past 80 by 27 a frame shows where the screen ends. Smaller, the painter
// says so and waits for the window to grow.
TEST_F(paint, any_terminal_from_80_by_24_shows_the_cursor_row_and_follows_a_resize) {
  using ::paint::action;
  using ::paint::mode;
  const std::string show_status = tmux_key(mode::edit, action::show_status);
  painter_pane pane(folder.path(), "tall", pane_size{80, 24});
  // What does not fit 80 columns goes, the hint first, then the name.
  ASSERT_TRUE(pane.shows(
      "\n(1,1)   rows 1-24  screen  overwrite  new file  0 findings  CP437  tall  F1 keys\n"))
      << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 23),
            "(1,1)   rows 1-24  screen  overwrite  new file  0 findings  CP437  tall  F1 keys");
  // A line drawn from row 1 down to row 25, and text on row 25.
  pane.type("top");
  pane.send(keys{"F5"} + repeat("Down", 24) + keys{"F5", "Right"});
  pane.type("end");
  // Gone at the first key, the status line leaves each terminal row to the grid.
  ASSERT_TRUE(pane.shows("   \u2502end\n")) << pane.screen();
  std::string shown = pane.screen();
  EXPECT_EQ(row_of(shown, 0), "   \u2502");       // row 2
  EXPECT_EQ(row_of(shown, 23), "   \u2502end");  // row 25, the cursor's
  EXPECT_EQ(shown.find("rows"), std::string::npos) << shown;
  // Asked for, with the cursor on the last row, it comes over the first.
  pane.send({show_status});
  ASSERT_TRUE(pane.shows("(8,25)  rows 2-25  screen  overwrite  modified")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0).rfind("(8,25)  rows 2-25", 0), 0u) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 23), "   \u2502end");
  pane.send({"C-s"});
  // A message shows there too, until the next key.
  ASSERT_TRUE(pane.shows("Saved tall.scr.\n   \u2502\n")) << pane.screen();
  std::vector<std::string> rows = {"top\u2502"};
  for (int row = 2; row < 25; ++row) rows.push_back("   \u2502");
  rows.push_back("   \u2502end");
  EXPECT_EQ(read_file(folder / "tall.scr"), dos_file(rows));
  // So do a prompt and what it comes to.
  pane.send({tmux_key(mode::edit, action::save_as)});
  ASSERT_TRUE(pane.shows("Save as: _  (" + ::paint::key_hint(mode::file_name, ", ") + ")\n"))
      << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0).rfind("Save as: _", 0), 0u) << pane.screen();
  pane.send({"Escape"});
  ASSERT_TRUE(pane.shows("Not saved.\n   \u2502\n")) << pane.screen();
  pane.send({"Up", show_status});
  ASSERT_TRUE(pane.shows("\n(8,24)  rows 2-25  screen  overwrite  saved")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0), "   \u2502");
  // The mouse finds the cell shown: a click on the top row is on row 2, one
  // on the bottom row on row 25, under the status line that showed there.
  pane.send({"-H", "1b", "5b", "4d", "20", "25", "21"});
  pane.send({"-H", "1b", "5b", "4d", "23", "25", "21"});
  pane.send({show_status});
  ASSERT_TRUE(pane.shows("(5,2)   rows 2-25")) << pane.screen();
  pane.send({"-H", "1b", "5b", "4d", "20", "26", "38"});
  pane.send({"-H", "1b", "5b", "4d", "23", "26", "38"});
  pane.send({show_status});
  ASSERT_TRUE(pane.shows("(6,25)  rows 2-25")) << pane.screen();
  pane.send({"Right", "Right", "Right", "Right", show_status});
  ASSERT_TRUE(pane.shows("(10,25) rows 2-25")) << pane.screen();

  // 80 by 25, the Linux console: all 25 rows, the status line over them.
  // The status line asked for last stays until the next key.
  pane.resize(80, 25);
  ASSERT_TRUE(pane.shows("(10,25) screen  overwrite  saved")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0).rfind("(10,25) screen", 0), 0u) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 1), "   \u2502");
  EXPECT_EQ(row_of(pane.screen(), 24), "   \u2502end");
  pane.send({"PageUp", show_status});
  ASSERT_TRUE(pane.shows("\n(10,1)  screen  overwrite  saved")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0), "top\u2502");
  // 80 by 26: all 25 rows, and the status line with the hint's first key.
  pane.resize(80, 26);
  ASSERT_TRUE(pane.shows("   \u2502end\n"
                         "(10,1)  screen  overwrite  saved     0 findings  CP437  tall  F1 keys"))
      << pane.screen();
  // 80 by 27: the status line and the hint line of their own.
  pane.resize(80, 27);
  ASSERT_TRUE(pane.shows("(10,1)  screen  overwrite  saved     0 findings  CP437  tall\n" +
                         ::paint::key_hint(::paint::mode::edit, "  ", true)))
      << pane.screen();
  // Larger: a frame right of column 80 and under row 25.
  pane.resize(90, 30);
  ASSERT_TRUE(pane.shows("   \u2502" + std::string(76, ' ') + "\u2502\n")) << pane.screen();
  shown = pane.screen();
  EXPECT_EQ(row_of(shown, 0), "top\u2502" + std::string(76, ' ') + "\u2502");
  std::string bottom;
  for (int i = 0; i < 80; ++i) bottom += "\u2500";
  EXPECT_EQ(row_of(shown, 25), bottom + "\u2518");
  EXPECT_EQ(row_of(shown, 26).rfind("(10,1)  screen  overwrite  saved", 0), 0u) << shown;
  EXPECT_EQ(row_of(shown, 27), ::paint::key_hint(::paint::mode::edit, "  ", true));

  pane.resize(60, 20);
  ASSERT_TRUE(pane.shows("needs a terminal of at least 80 by 24;\nthis one is 60 by 20.")) << pane.screen();
  pane.resize(80, 23);
  ASSERT_TRUE(pane.shows("this one is 80 by 23.")) << pane.screen();
  pane.type("q");  // waits, as every key does, for a terminal large enough
  pane.resize(80, 24);
  ASSERT_TRUE(pane.shows("top\u2502\n")) << pane.screen();
  pane.send({show_status});
  ASSERT_TRUE(pane.shows("(10,1)  rows 1-24  screen  overwrite  saved")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0), "top\u2502");
}

TEST_F(paint, sigterm_restores_the_terminal) {
  painter_pane pane(folder.path(), "new");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  ASSERT_EQ(::kill(pane.pid(), SIGTERM), 0);
  EXPECT_EQ(pane.exit_status(), 128 + SIGTERM);
  EXPECT_EQ(read_file(folder / "stty.after"), read_file(folder / "stty.before"));
  EXPECT_FALSE(fs::exists(folder / "new.scr"));
}

// The first `count` lines of what the pane shows.
std::string first_lines(const std::string& shown, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = shown.find('\n', end + 1);
  return shown.substr(0, end + 1);
}

TEST_F(paint, rectangles_marked_with_keys_or_dragged_are_boxed_filled_and_moved) {
  painter_pane pane(folder.path(), "boxes");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  // A double box from (1,1) to (6,4), marked with F7.
  pane.send(keys{"F7"} + repeat("Right", 5) + repeat("Down", 3) + keys{"C-d"});
  // Filled inside with the shade of 0xB0, from the palette.
  pane.send(keys{"PageUp", "Home", "Down", "Right", "F7", "Right", "Right", "Right", "Down", "C-f",
                 "F3"} + repeat("Down", 11) + keys{"Left", "Enter"});
  ASSERT_TRUE(pane.shows("║░░░░║")) << pane.screen();
  // The box moved: cut, then pasted at (9,1).
  pane.send(keys{"PageUp", "Home", "F7"} + repeat("Right", 5) + repeat("Down", 3) + keys{"C-x", "PageUp"} +
            repeat("Right", 8) + keys{"C-v"});
  // A single box dragged with the mouse from (3,6) to (7,8): button 1
  // pressed and released, as the terminal reports them.
  pane.send({"-H", "1b", "5b", "4d", "20", "23", "26"});
  ASSERT_TRUE(pane.shows(at(3, 6))) << pane.screen();
  pane.send({"-H", "1b", "5b", "4d", "23", "27", "28"});
  ASSERT_TRUE(pane.shows(at(7, 8))) << pane.screen();
  pane.send({"C-b"});
  ASSERT_TRUE(pane.shows("┌───┐")) << pane.screen();
  EXPECT_EQ(first_lines(pane.screen(), 8),
            "        ╔════╗\n"
            "        ║░░░░║\n"
            "        ║░░░░║\n"
            "        ╚════╝\n"
            "\n"
            "  ┌───┐\n"
            "  │   │\n"
            "  └───┘\n");
}

TEST_F(paint, text_past_row_25_is_asked_about_before_the_first_save_and_kept_in_the_backup) {
  std::string original;
  for (int line = 1; line <= 27; ++line) original += "line " + std::to_string(line) + "\r\n";
  write_file(folder / "long.scr", original);
  painter_pane pane(folder.path(), "long");
  ASSERT_TRUE(pane.shows("line 25")) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("long.scr:26:1: warning:")) << pane.screen();
  ASSERT_TRUE(pane.shows("Save anyway?")) << pane.screen();
  pane.send({"n"});
  ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "long.scr"), original);
  EXPECT_FALSE(fs::exists(folder / "long.scr~"));
  pane.send({"F2"});
  ASSERT_TRUE(pane.shows("Save anyway?")) << pane.screen();
  pane.send({"y"});
  ASSERT_TRUE(pane.shows("Saved long.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "long.scr"), original.substr(0, original.find("line 26")));
  EXPECT_EQ(read_file(folder / "long.scr~"), original);
  // Asked once: the next save just saves.
  pane.type("x");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved long.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "long.scr~"), original);
}

TEST_F(paint, the_check_findings_are_counted_listed_and_lead_to_their_cell) {
  write_file(folder / "quote.scr", "\r\n  Customer's name:\r\n");
  painter_pane pane(folder.path(), "quote");
  ASSERT_TRUE(pane.shows("1 finding  CP437  quote")) << pane.screen();
  pane.send({"F8"});
  ASSERT_TRUE(pane.shows("quote.scr:2:11: warning:")) << pane.screen();
  EXPECT_NE(pane.screen().find("[pascal-quote]"), std::string::npos) << pane.screen();
  pane.send({"Enter"});
  ASSERT_TRUE(pane.shows(at(11, 2))) << pane.screen();
  // Drawn away, the finding goes.
  pane.send({"Left"});
  pane.type("  ");
  ASSERT_TRUE(pane.shows("0 findings  CP437  quote")) << pane.screen();
}

// The status lines name the files with what a terminal acts on escaped, so
// a name can neither set the terminal's title nor reorder the line.
TEST_F(paint, the_status_lines_show_a_name_with_control_characters_escaped) {
  const std::string name = "t\x1b]0;PAINTED\a\xE2\x80\xAE";
  write_file(folder / (name + ".scr"), "  Name:\r\n");
  painter_pane pane(folder.path(), name);
  ASSERT_TRUE(pane.shows("  t\\e]0;PAINTED\\a\\u202e")) << pane.screen();
  pane.type("x");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved t\\e]0;PAINTED\\a\\u202e.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / (name + ".scr")), "x Name:\r\n");
}

TEST(paint_command, needs_a_name_and_a_terminal_and_says_so) {
  scratch_folder folder;
  run_options options;
  options.directory = folder.path();
  EXPECT_EQ(run_program(PANEL_PATH, {"paint"}, options).exit_status, 2);
  run_result help = run_program(PANEL_PATH, {"paint", "--help"}, options);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.output.find("Usage: panel paint"), std::string::npos) << help.output;
  std::string keys = ::paint::keys_for(::paint::mode::edit, ::paint::action::help);
  EXPECT_NE(help.output.find("Keys: press " + keys + " in the painter, or see panel(1)."),
            std::string::npos)
      << help.output;
  // Standard output is a pipe here, not a terminal: nothing is opened.
  EXPECT_EQ(run_program(PANEL_PATH, {"paint", "form"}, options).exit_status, 1);
  // A screen file that cannot be read is a usage error, as for every command.
  fs::create_directory(folder / "dir.scr");
  EXPECT_EQ(run_program(PANEL_PATH, {"paint", "dir.scr"}, options).exit_status, 2);
}

TEST(paint_command, a_file_that_cannot_be_opened_is_named_with_the_reason) {
  scratch_folder folder;
  fs::create_directory(folder / "dir.scr");
  write_file(folder / "plain.scr", "Name:\r\n");
  write_file(folder / "split.scr", "Name:\r\n");
  fs::create_directory(folder / "split.ent");
  fs::create_symlink("loop.scr", folder / "loop.scr");
  struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"dir", "dir.scr: error: cannot open the screen file: Is a directory\n"},
      {"split", "split.ent: error: cannot open the entry file: Is a directory\n"},
      {"plain.scr/x", "plain.scr/x.scr: error: cannot open the screen file: Not a directory\n"},
      {"loop", "loop.scr: error: cannot open the screen file: Too many levels of symbolic links\n"},
  };
  for (const auto& c : cases) {
    run_options options;
    options.directory = folder.path();
    options.capture_errors = true;
    run_result result = run_program(PANEL_PATH, {"paint", c.name}, options);
    EXPECT_EQ(result.exit_status, 2) << c.name;
    EXPECT_EQ(result.errors, c.message) << c.name;
  }
}

TEST_F(paint, f1_shows_every_key_of_the_key_table) {
  painter_pane pane(folder.path(), "help");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.send({"F1"});
  ASSERT_TRUE(pane.shows("panel paint: the keys")) << pane.screen();
  std::string seen = pane.screen();
  // Scrolled down a line at a time until the last line shows.
  std::vector<std::string> lines = ::paint::key_help_lines();
  for (std::size_t i = 0; i < lines.size() && seen.find(lines.back()) == std::string::npos; ++i) {
    std::string before = pane.screen();
    pane.send({"Down"});
    // Until the last line shows, every Down scrolls the list.
    ASSERT_TRUE(wait_until([&] { return pane.screen() != before; })) << "Down did not scroll\n" << before;
    seen += pane.screen();
  }
  // Every binding; those of a mode with a heading under it, all on one screen.
  int bindings = 0;
  for (const ::paint::mode_heading& heading : ::paint::mode_headings()) {
    std::string listed = ::paint::heading_of(heading);
    for (const ::paint::key_binding& binding : ::paint::key_bindings()) {
      if (binding.in != heading.which) continue;
      std::string key = ::paint::key_name(binding.stroke);
      key.resize(11, ' ');
      std::string line = key + ::paint::key_description(binding);
      EXPECT_NE(seen.find(line), std::string::npos) << line;
      listed += "\n" + line;
      ++bindings;
    }
    if (heading.title != nullptr) {
      EXPECT_NE(seen.find("\n\n" + listed + "\n"), std::string::npos) << listed;
    }
  }
  EXPECT_EQ(bindings, static_cast<int>(::paint::key_bindings().size()));
  pane.send({"Escape"});
  ASSERT_TRUE(pane.shows("F1 keys")) << pane.screen();
}

// Every key of a list, the palette, a question or the fill, pressed in the
// painter: the mode is opened with the keys the table names for it, its
// prompt names the keys the table names, and each key does what its action
// says. A key that the painter reads by a name of its own, not the table's,
// fails here.
TEST_F(paint, every_key_of_the_lists_palette_question_and_fill_does_what_the_table_says) {
  using ::paint::action;
  using ::paint::key_hint;
  using ::paint::mode;
  const std::string hint_line = key_hint(mode::edit, "  ", true);
  std::vector<std::string> help = ::paint::key_help_lines();
  int count = 0;
  for (const ::paint::key_binding& binding : ::paint::key_bindings()) {
    if (binding.in == mode::edit) continue;
    std::string name = ::paint::key_name(binding.stroke);
    SCOPED_TRACE(name + ": " + ::paint::key_description(binding));
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    // Two findings: the apostrophes of rows 2 and 3.
    write_file(place / "two.scr", "\r\n  Customer's name:\r\n  Dealer's name:\r\n");
    painter_pane pane(place, "two");
    ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
    std::string prompt;
    switch (binding.in) {
      case mode::fill:
        pane.send({tmux_key(mode::edit, action::mark), tmux_key(mode::edit, action::fill)});
        prompt = "Fill with: type a character, or " + key_hint(mode::fill, ", ") + ".";
        break;
      case mode::palette:
        pane.send({tmux_key(mode::edit, action::palette)});
        prompt = " byte 0x01 (1): " + key_hint(mode::palette, ", ");
        break;
      case mode::findings:
        pane.send({tmux_key(mode::edit, action::check)});
        prompt = "panel check: " + key_hint(mode::findings, ", ");
        break;
      case mode::question:
        pane.type("x");
        pane.send({tmux_key(mode::edit, action::quit)});
        prompt = "There are unsaved changes. Quit and lose them? (" +
                 key_hint(mode::question, ", ") + ")";
        break;
      case mode::help:
        pane.send({tmux_key(mode::edit, action::help)});
        prompt = "panel paint: the keys (" + key_hint(mode::help, ", ") + ")";
        break;
      case mode::on_disk:
        // Another program adds a row after the painter read the file.
        pane.type("x");
        ASSERT_TRUE(pane.shows("modified")) << pane.screen();
        write_file(place / "two.scr", read_file(place / "two.scr") + "  Added:\r\n");
        pane.send({tmux_key(mode::edit, action::save)});
        prompt = "two.scr changed on disk. (" + key_hint(mode::on_disk, ", ") + ")";
        break;
      case mode::file_name:
        pane.send({tmux_key(mode::edit, action::save_as)});
        pane.type("copyx");
        prompt = "Save as: copyx_  (" + key_hint(mode::file_name, ", ") + ")";
        break;
      case mode::edit: break;
    }
    ASSERT_TRUE(pane.shows(prompt)) << pane.screen();
    std::string key = tmux_name(binding.stroke);
    auto shows_row = [&](int row, const std::string& text) {
      return wait_until([&] { return row_of(pane.screen(), row) == text; },
                        std::chrono::seconds(10));
    };
    switch (binding.what) {
      case action::close:
      case action::no:
      case action::cancel:
        pane.send({key});
        EXPECT_TRUE(wait_until([&] { return pane.screen().find(prompt) == std::string::npos; }))
            << pane.screen();
        // Only a save that is called off says so.
        EXPECT_EQ(row_of(pane.screen(), 26),
                  binding.in == mode::on_disk || binding.in == mode::file_name ? "Not saved." : hint_line);
        EXPECT_EQ(pane.screen().find("marking"), std::string::npos) << pane.screen();
        break;
      case action::overwrite:
        pane.send({key});
        EXPECT_TRUE(pane.shows("Saved two.scr; what was on disk is kept in two.scr~.")) << pane.screen();
        EXPECT_EQ(read_file(place / "two.scr").substr(0, 3), "x\r\n");
        EXPECT_NE(read_file(place / "two.scr~").find("  Added:\r\n"), std::string::npos);
        break;
      case action::reload:
        pane.send({key});
        EXPECT_TRUE(pane.shows("Reloaded two.scr from disk.")) << pane.screen();
        EXPECT_EQ(row_of(pane.screen(), 3), "  Added:");
        EXPECT_NE(pane.screen().find("  saved  "), std::string::npos) << pane.screen();
        break;
      case action::yes:
        pane.send({key});
        EXPECT_EQ(pane.exit_status(), 0);
        break;
      case action::backspace:
        pane.send({key});
        EXPECT_TRUE(pane.shows("Save as: copy_  (")) << pane.screen();
        pane.send({tmux_key(mode::file_name, action::choose)});
        EXPECT_TRUE(pane.shows("Saved copy.scr.")) << pane.screen();
        EXPECT_EQ(read_file(place / "copy.scr"), read_file(place / "two.scr"));
        break;
      case action::choose:
        pane.send({key});
        // The palette places its first glyph, the list goes to the first finding.
        if (binding.in == mode::file_name) {
          EXPECT_TRUE(pane.shows("Saved copyx.scr.")) << pane.screen();
          EXPECT_TRUE(fs::exists(place / "copyx.scr"));
        } else if (binding.in == mode::palette) {
          EXPECT_TRUE(pane.shows(at(2, 1) + "   screen  overwrite  modified")) << pane.screen();
        } else {
          EXPECT_TRUE(pane.shows(at(11, 2))) << pane.screen();
        }
        break;
      case action::palette:
        pane.send({key});
        EXPECT_TRUE(pane.shows(" byte 0x01 (1): ")) << pane.screen();
        break;
      case action::left:
      case action::right:
      case action::up:
      case action::down:
        if (binding.in == mode::palette) {
          // From byte 1 on: byte 0 cannot be chosen, and the steps wrap round.
          const char* byte = binding.what == action::left    ? " byte 0xFF (255): "
                             : binding.what == action::right ? " byte 0x02 (2): "
                             : binding.what == action::up    ? " byte 0xF1 (241): "
                                                             : " byte 0x11 (17): ";
          pane.send({key});
          EXPECT_TRUE(pane.shows(byte)) << pane.screen();
        } else {
          // Up is seen after a step down.
          mode in = binding.in;
          bool down = binding.what == action::down;
          if (!down) pane.send({tmux_key(in, action::down)});
          if (!down && in == mode::help) {
            ASSERT_TRUE(shows_row(3, help[1])) << pane.screen();
          }
          pane.send({key});
          if (in == mode::help) {
            EXPECT_TRUE(shows_row(3, help[down ? 1 : 0])) << pane.screen();
          } else {
            pane.send({tmux_key(in, action::choose)});
            EXPECT_TRUE(pane.shows(down ? at(9, 3) : at(11, 2))) << pane.screen();
          }
        }
        break;
      default: ADD_FAILURE() << "this test has no check for the key"; break;
    }
  }
}

// The keys the hint line names and those the messages name, pressed.
TEST_F(paint, every_key_the_hint_line_or_a_message_names_does_what_it_says) {
  using ::paint::action;
  using ::paint::keys_for;
  using ::paint::mode;
  const std::string hint_line = ::paint::key_hint(mode::edit, "  ", true);
  int count = 0;
  auto start = [&] {
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    return place;
  };
  for (const ::paint::key_binding& binding : ::paint::key_bindings()) {
    if (binding.in != mode::edit || binding.hint == nullptr) continue;
    SCOPED_TRACE(::paint::key_name(binding.stroke));
    fs::path place = start();
    painter_pane pane(place, "hint");
    ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
    EXPECT_EQ(row_of(pane.screen(), 26), hint_line);
    pane.type("ab");
    pane.send({tmux_name(binding.stroke)});
    const char* effect = nullptr;
    switch (binding.what) {
      case action::help: effect = "panel paint: the keys ("; break;
      case action::save: effect = "Saved hint.scr."; break;
      case action::switch_layer: effect = "fields  overwrite"; break;
      case action::draw_single: effect = "single lines"; break;
      case action::draw_double: effect = "double lines"; break;
      case action::mark: effect = "  marking"; break;
      case action::check: effect = "panel check finds nothing."; break;
      case action::generate: effect = "Saved hint.scr. Wrote hint.inc and hint.h."; break;
      case action::quit: effect = "Quit and lose them?"; break;
      default: ADD_FAILURE() << "this test has no check for the key"; continue;
    }
    EXPECT_TRUE(pane.shows(effect)) << pane.screen();
  }

  painter_pane pane(start(), "said");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  // A box with nothing marked names the key that marks.
  pane.send({tmux_key(mode::edit, action::box_single)});
  ASSERT_TRUE(pane.shows("Mark a rectangle first: " + keys_for(mode::edit, action::mark) +
                         " at one corner, then move; or drag with the mouse."))
      << pane.screen();
  pane.send({tmux_key(mode::edit, action::mark)});
  ASSERT_TRUE(pane.shows("  marking")) << pane.screen();
  pane.send({tmux_key(mode::edit, action::cancel)});
  // A character not in code page 437 names the palette's key.
  pane.type("€");
  ASSERT_TRUE(pane.shows("Left out '€' (U+20AC), not in code page 437; " +
                         keys_for(mode::edit, action::palette) + " shows the ones there are."))
      << pane.screen();
  pane.send({tmux_key(mode::edit, action::palette)});
  ASSERT_TRUE(pane.shows(" byte 0x01 (1): ")) << pane.screen();
  pane.send({tmux_key(mode::palette, action::close)});
  // A paste with nothing copied names the key that copies: with it "ab" is
  // copied, and pasted after itself.
  pane.type("ab");
  pane.send({tmux_key(mode::edit, action::paste)});
  ASSERT_TRUE(pane.shows("Nothing copied yet: mark a rectangle, then " +
                         keys_for(mode::edit, action::copy) + "."))
      << pane.screen();
  pane.send({tmux_key(mode::edit, action::row_start), tmux_key(mode::edit, action::mark),
             tmux_key(mode::edit, action::right), tmux_key(mode::edit, action::copy),
             tmux_key(mode::edit, action::row_end), tmux_key(mode::edit, action::paste)});
  EXPECT_TRUE(wait_until([&] { return row_of(pane.screen(), 0) == "abab"; })) << pane.screen();
}

TEST_F(paint, a_terminal_that_is_not_utf8_is_told_so) {
  painter_pane pane(folder.path(), "form", "C");
  EXPECT_EQ(pane.exit_status(), 1);
  EXPECT_NE(pane.screen().find("panel paint: needs a UTF-8 terminal, but the locale's character set is "
                               "ANSI_X3.4\n-1968; set LANG or LC_ALL"),
            std::string::npos)
      << pane.screen();
  EXPECT_EQ(read_file(folder / "stty.after"), read_file(folder / "stty.before"));
}

TEST_F(paint, the_readme_shows_the_painter_as_it_is_on_the_example) {
  for (const char* file : {"form.scr", "form.ent"})
    fs::copy_file(examples / file, folder / file);
  painter_pane pane(folder.path(), "form");
  ASSERT_TRUE(pane.shows("saved     0 findings  CP437  form")) << pane.screen();
  pane.send({"F4"});
  ASSERT_TRUE(pane.shows("fields  overwrite")) << pane.screen();
  std::string readme = read_file(examples / ".." / "README.md");
  std::size_t section = readme.find("## Draw in the terminal: `panel paint`");
  ASSERT_NE(section, std::string::npos);
  std::size_t start = readme.find("```\n", section) + 4;
  std::string shown = readme.substr(start, readme.find("```\n", start) - start);
  EXPECT_EQ(shown, pane.screen());
}

// ---- The files on disk, as other programs and painters change them -------------

// The small form of the painter's files, as a test writes them.
const std::string name_and_age_screen = "  Name:\r\n  Age:\r\n";
const std::string name_and_age_entry = "  Name: ____\r\n  Age:  99\r\n";

void write_name_and_age(const fs::path& folder) {
  write_file(folder / "p.scr", name_and_age_screen);
  write_file(folder / "p.ent", name_and_age_entry);
}

// What another program does to a file while the painter has it open.
void append_to(const fs::path& file, const std::string& text) {
  write_file(file, read_file(file) + text);
}
void replace_with(const fs::path& file, const std::string& text) {
  fs::path other = file.parent_path() / "other.tmp";
  write_file(other, text);
  fs::rename(other, file);
}

// The painter saves, another program changes the screen file, and the next
// save asks instead of writing over it: cancel keeps the other program's
// file, reload shows it, and overwriting keeps it as the backup.
TEST_F(paint, a_file_changed_on_disk_since_it_was_read_is_asked_about_and_never_written_over) {
  write_name_and_age(folder.path());
  painter_pane pane(folder.path(), "p");
  ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
  pane.type("X");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved p.scr and p.ent.")) << pane.screen();
  ASSERT_EQ(read_file(folder / "p.scr"), "X Name:\r\n  Age:\r\n");
  append_to(folder / "p.scr", "  City:\r\n");
  pane.type("Y");
  pane.send({"C-s"});
  const std::string question = "p.scr changed on disk. (o overwrite, r reload, c cancel)";
  ASSERT_TRUE(pane.shows(question)) << pane.screen();
  pane.send({"c"});
  ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "X Name:\r\n  Age:\r\n  City:\r\n");
  EXPECT_EQ(read_file(folder / "p.scr~"), name_and_age_screen);

  // Asked again at the next save; reload shows the file as it is.
  pane.send({"F2"});
  ASSERT_TRUE(pane.shows(question)) << pane.screen();
  pane.send({"r"});
  ASSERT_TRUE(pane.shows("Reloaded p.scr and p.ent from disk.")) << pane.screen();
  EXPECT_EQ(first_lines(pane.screen(), 3), "X Name:\n  Age:\n  City:\n");
  EXPECT_NE(pane.screen().find("(1,1)   screen  overwrite  saved"), std::string::npos);
  // What was reloaded is saved without a question, and the backup of the
  // first save stays.
  pane.send({"Down", "Down"});
  pane.type("Z");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved p.scr and p.ent.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "X Name:\r\n  Age:\r\nZ City:\r\n");
  EXPECT_EQ(read_file(folder / "p.scr~"), name_and_age_screen);

  // Overwriting keeps the other program's file as the backup.
  replace_with(folder / "p.scr", "  Other:\r\n");
  pane.type("W");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows(question)) << pane.screen();
  pane.send({"o"});
  ASSERT_TRUE(pane.shows("Saved p.scr and p.ent; what was on disk is kept in p.scr~.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "X Name:\r\n  Age:\r\nZWCity:\r\n");
  EXPECT_EQ(read_file(folder / "p.scr~"), "  Other:\r\n");
  // The entry file is the screen with the fields drawn in.
  EXPECT_EQ(read_file(folder / "p.ent"), "X Name: ____\r\n  Age:  99\r\nZWCity:\r\n");
}

// Each way a file can change under the painter: asked about with the
// file's name and what happened, and written only when the user says so.
TEST_F(paint, every_kind_of_change_on_disk_is_asked_about_and_a_removed_file_is_written_anew) {
  struct {
    const char* what;
    bool with_entry;  // p.ent exists at the start
    std::function<void(const fs::path&)> change;
    const char* question;  // "" for none: saved at once
  } cases[] = {
      {"appended to", true, [](const fs::path& f) { append_to(f / "p.scr", "  City:\r\n"); },
       "p.scr changed on disk."},
      // The same size and the same file: only the time of change tells.
      {"rewritten in place", true,
       [](const fs::path& f) { write_file(f / "p.ent", "  Name: 9999\r\n  Age:  99\r\n"); },
       "p.ent changed on disk."},
      {"replaced by another file", true,
       [](const fs::path& f) { replace_with(f / "p.ent", name_and_age_entry); },
       "p.ent changed on disk."},
      {"both changed", true,
       [](const fs::path& f) {
         append_to(f / "p.scr", "\r\n");
         append_to(f / "p.ent", "\r\n");
       },
       "p.scr and p.ent changed on disk."},
      {"created where there was none", false,
       [](const fs::path& f) { write_file(f / "p.ent", "  Age:  __\r\n"); },
       "p.ent was created on disk."},
      {"removed", true, [](const fs::path& f) { fs::remove(f / "p.scr"); }, ""},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    write_name_and_age(place);
    if (!c.with_entry) fs::remove(place / "p.ent");
    painter_pane pane(place, "p");
    ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
    // A field, so that the entry file is saved too.
    pane.send({"F4", "Down", "End"});
    pane.type("____");
    ASSERT_TRUE(pane.shows("fields  overwrite  modified")) << pane.screen();
    std::string want_entry =
        c.with_entry ? "  Name: ____\r\n  Age:  99____\r\n" : "  Name:\r\n  Age:____\r\n";
    c.change(place);
    std::map<std::string, std::string> on_disk;
    for (const char* file : {"p.scr", "p.ent"}) {
      if (fs::exists(place / file)) on_disk[file] = read_file(place / file);
    }
    pane.send({"C-s"});
    if (*c.question == '\0') {
      ASSERT_TRUE(pane.shows("Saved p.scr and p.ent.")) << pane.screen();
      EXPECT_EQ(read_file(place / "p.scr"), name_and_age_screen);
      // A backup only of what was there, and the next saves go on as ever.
      EXPECT_FALSE(fs::exists(place / "p.scr~"));
      EXPECT_EQ(read_file(place / "p.ent~"), name_and_age_entry);
      pane.send({"F4", "Home"});
      pane.type("Z");
      pane.send({"F9"});
      ASSERT_TRUE(pane.shows("Saved p.scr and p.ent. Wrote p.inc and p.h.")) << pane.screen();
      EXPECT_EQ(read_file(place / "p.scr"), "  Name:\r\nZ Age:\r\n");
      continue;
    }
    ASSERT_TRUE(pane.shows(std::string(c.question) + " (o overwrite, r reload, c cancel)")) << pane.screen();
    pane.send({"Escape"});
    ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
    for (const auto& [file, bytes] : on_disk) EXPECT_EQ(read_file(place / file), bytes) << file;
    pane.send({"C-s"});
    ASSERT_TRUE(pane.shows(c.question)) << pane.screen();
    pane.send({"O"});
    ASSERT_TRUE(pane.shows("Saved p.scr and p.ent; what was on disk is kept in")) << pane.screen();
    EXPECT_EQ(read_file(place / "p.scr"), name_and_age_screen);
    EXPECT_EQ(read_file(place / "p.ent"), want_entry);
    // The backups hold what another program left, for each file it changed.
    for (const auto& [file, bytes] : on_disk) {
      bool changed = std::string(c.question).find(file) != std::string::npos;
      if (changed) {
        EXPECT_EQ(read_file(place / (file + "~")), bytes) << file;
      }
    }
  }
}

// A reload that cannot read the files says why on the status line, not
// over the painter's screen, and keeps the document as it was.
TEST_F(paint, a_reload_that_cannot_read_the_files_says_why_and_keeps_the_document) {
  write_name_and_age(folder.path());
  painter_pane pane(folder.path(), "p");
  ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
  pane.type("X");
  append_to(folder / "p.scr", "  City:\r\n");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("p.scr changed on disk.")) << pane.screen();
  fs::remove(folder / "p.ent");
  fs::create_directory(folder / "p.ent");
  pane.send({"r"});
  ASSERT_TRUE(pane.shows("Not reloaded: p.ent: error: cannot open the entry file: Is a directory"))
      << pane.screen();
  EXPECT_EQ(first_lines(pane.screen(), 3), "X Name:\n  Age:\n\n");
  EXPECT_NE(pane.screen().find("(2,1)   screen  overwrite  modified"), std::string::npos) << pane.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), name_and_age_screen + "  City:\r\n");
}

// Two painters on one drawing: the second one's save asks, since the
// first one's save replaced both files; and then the first one's does.
TEST_F(paint, two_painters_on_one_drawing_never_write_over_each_other_unasked) {
  write_name_and_age(folder.path());
  painter_pane first(folder.path(), "p", "C.UTF-8", "", "first.");
  painter_pane second(folder.path(), "p", "C.UTF-8", "", "second.");
  ASSERT_TRUE(first.shows("  Name:")) << first.screen();
  ASSERT_TRUE(second.shows("  Name:")) << second.screen();
  first.type("1");
  first.send({"C-s"});
  ASSERT_TRUE(first.shows("Saved p.scr and p.ent.")) << first.screen();
  second.type("2");
  second.send({"C-s"});
  ASSERT_TRUE(second.shows("p.scr and p.ent changed on disk. (o overwrite, r reload, c cancel)"))
      << second.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "1 Name:\r\n  Age:\r\n");
  second.send({"o"});
  ASSERT_TRUE(second.shows("Saved p.scr and p.ent; what was on disk is kept in p.scr~ and p.ent~."))
      << second.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "2 Name:\r\n  Age:\r\n");
  EXPECT_EQ(read_file(folder / "p.scr~"), "1 Name:\r\n  Age:\r\n");
  first.type("3");
  first.send({"C-s"});
  ASSERT_TRUE(first.shows("p.scr and p.ent changed on disk.")) << first.screen();
  first.send({"r"});
  ASSERT_TRUE(first.shows("Reloaded p.scr and p.ent from disk.")) << first.screen();
  EXPECT_EQ(first_lines(first.screen(), 1), "2 Name:\n");
  EXPECT_EQ(read_file(folder / "p.scr"), "2 Name:\r\n  Age:\r\n");
}

// A private file's backup is as private: its permission bits, and its owner
// and group when root saves a file of another user's. An old backup that
// showed more takes them too.
TEST_F(paint, a_backup_keeps_the_mode_owner_and_group_of_the_file_it_copies) {
  write_name_and_age(folder.path());
  fs::permissions(folder / "p.scr", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(folder / "p.ent", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write_file(folder / "p.ent~", "an old backup\r\n");
  fs::permissions(folder / "p.ent~", fs::perms::all);
  bool other_owner = ::geteuid() == 0;
  if (other_owner) {
    ASSERT_EQ(::chown((folder / "p.scr").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((folder / "p.ent").c_str(), 65534, 65534), 0);
  }
  painter_pane pane(folder.path(), "p", "C.UTF-8", "umask 022; ");
  ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
  pane.type("X");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved p.scr and p.ent.")) << pane.screen();
  struct {
    const char* file;
    unsigned mode;
  } expected[] = {{"p.scr", 0600}, {"p.scr~", 0600}, {"p.ent", 0640}, {"p.ent~", 0640}};
  for (const auto& e : expected) {
    struct stat status;
    ASSERT_EQ(::stat((folder / e.file).c_str(), &status), 0) << e.file;
    EXPECT_EQ(status.st_mode & 07777, e.mode) << e.file;
    if (other_owner) {
      EXPECT_EQ(status.st_uid, 65534u) << e.file;
      EXPECT_EQ(status.st_gid, 65534u) << e.file;
    }
  }
  EXPECT_EQ(read_file(folder / "p.scr~"), name_and_age_screen);
  EXPECT_EQ(read_file(folder / "p.ent~"), name_and_age_entry);
  if (!other_owner) GTEST_SKIP() << "the owners are checked only when root runs the test";
}

// A screen that is a link to /dev/zero opens (its read stops at the limit)
// but is never saved, nor copied to a backup, which would never end.
// In a folder that takes no new file, the painter writes its own files where
// they stand, says so, and a save that would not fit (here the file-size
// limit) leaves the file as the last save made it.
TEST_F(paint, a_save_in_place_that_does_not_fit_leaves_the_file_as_it_was) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the painter as another user";
  if (find_program("setpriv").empty()) GTEST_SKIP() << "setpriv is not installed";
  fs::path drawings = folder / "drawings";
  fs::create_directory(drawings);
  for (const char* name : {"p.scr", "p.ent", "p.scr~", "p.ent~"}) {
    write_file(drawings / name, std::string(name).starts_with("p.scr") ? "  Name:\r\n  Age:\r\n"
                                                                       : "  Name: ____\r\n  Age:  99\r\n");
    ASSERT_EQ(::chown((drawings / name).c_str(), 65534, 65534), 0);
  }
  // Only the files are the user's: the folders are root's, 0755.
  fs::permissions(folder.path(), fs::perms(0755));
  fs::permissions(drawings, fs::perms(0755));
  painter_pane pane(drawings, "p", "C.UTF-8", "ulimit -f 1; ", "../",
                    "setpriv --reuid=65534 --regid=65534 --clear-groups");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.type("X");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved p.scr and p.ent (written in place: the folder takes no new file).")) << pane.screen();
  const std::string first_save = read_file(drawings / "p.scr");
  EXPECT_EQ(first_save.substr(0, 3), "X N");
  // Two full rows of text take the screen file past the 1 KiB limit.
  pane.send({"Down", "Down", "Home"});
  pane.type(std::string(79, 'y'));
  pane.send({"Down", "Home"});
  pane.type(std::string(79, 'z'));
  pane.send({"Down", "Home"});
  for (int row = 0; row < 12; ++row) {
    pane.type(std::string(79, 'w'));
    pane.send({"Down", "Home"});
  }
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Not saved: cannot write p.scr: File too large; it is as it was")) << pane.screen();
  EXPECT_EQ(read_file(drawings / "p.scr"), first_save);
}

// A first save that cannot keep the old files as backups asks before it
// writes without them: no, and nothing changes; yes, and the files are
// saved (in place where the folder takes no new file, which it says), and
// later saves ask no more. Here the backup's name is taken by a folder, or
// the folder is not the user's to write, only the files in it.
TEST_F(paint, a_save_that_cannot_keep_a_backup_asks_and_can_save_without_one) {
  struct {
    const char* what;
    bool as_other_user;
    const char* why;
    const char* saved;
    const char* saved_again;
  } cases[] = {
      {"a folder named p.scr~", false, "Is a directory",
       "Saved p.scr and p.ent, without a backup of p.scr.", "Saved p.scr and p.ent."},
      {"a folder the user cannot write", true, "Permission denied",
       "Saved p.scr and p.ent in place (the folder takes no new file), no backup.",
       "Saved p.scr and p.ent (written in place: the folder takes no new file)."},
  };
  int count = 0;
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.as_other_user && ::geteuid() != 0) {
      skipped = true;
      continue;
    }
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    write_name_and_age(place);
    std::string runner;
    if (c.as_other_user) {
      for (const char* name : {"p.scr", "p.ent"})
        ASSERT_EQ(::chown((place / name).c_str(), 65534, 65534), 0);
      fs::permissions(folder.path(), fs::perms(0755));
      fs::permissions(place, fs::perms(0755));
      runner = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    } else {
      fs::create_directory(place / "p.scr~");
    }
    auto listing = [&] {
      std::vector<std::string> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(place))
        files.push_back(entry.path().filename().string());
      std::sort(files.begin(), files.end());
      return files;
    };
    std::vector<std::string> before = listing();
    // The shell's own files go to the folder above.
    painter_pane pane(place, "p", "C.UTF-8", "", "../" + std::to_string(count) + ".", runner);
    ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
    pane.type("X");
    pane.send({"C-s"});
    const std::string question = std::string("Cannot keep a backup in p.scr~: ") + c.why +
                                 ". Save without a backup? (" +
                                 ::paint::key_hint(::paint::mode::question, ", ") + ")";
    ASSERT_TRUE(pane.shows(question)) << pane.screen();
    pane.send({"n"});
    ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
    EXPECT_EQ(read_file(place / "p.scr"), name_and_age_screen);
    EXPECT_EQ(read_file(place / "p.ent"), name_and_age_entry);
    EXPECT_EQ(listing(), before);
    pane.send({"C-s"});
    ASSERT_TRUE(pane.shows(question)) << pane.screen();
    pane.send({"y"});
    ASSERT_TRUE(pane.shows(c.saved)) << pane.screen();
    EXPECT_EQ(read_file(place / "p.scr"), "X Name:\r\n  Age:\r\n");
    EXPECT_EQ(read_file(place / "p.ent"), "X Name: ____\r\n  Age:  99\r\n");
    // The entry file's backup was kept wherever it could be.
    EXPECT_EQ(fs::exists(place / "p.ent~"), !c.as_other_user);
    pane.type("Y");
    pane.send({"C-s"});
    ASSERT_TRUE(pane.shows(c.saved_again)) << pane.screen();
    EXPECT_EQ(read_file(place / "p.scr"), "XYName:\r\n  Age:\r\n");
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
  if (skipped) GTEST_SKIP() << "the read-only folder needs root, to run the painter as another user";
}

// In a folder the user cannot write, a save that needs a new file there
// (the first entry file) writes nothing rather than half the drawing; Save
// As takes the drawing to a folder where it can be saved, and the painter
// goes on there.
TEST_F(paint, a_save_that_needs_a_new_file_where_none_can_be_made_writes_nothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the painter as another user";
  fs::path drawings = folder / "drawings";
  fs::path mine = folder / "mine";
  fs::create_directory(drawings);
  fs::create_directory(mine);
  write_file(drawings / "p.scr", name_and_age_screen);
  ASSERT_EQ(::chown((drawings / "p.scr").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
  fs::permissions(folder.path(), fs::perms(0755));
  fs::permissions(drawings, fs::perms(0755));
  painter_pane pane(drawings, "p", "C.UTF-8", "", "../", "setpriv --reuid=65534 --regid=65534 --clear-groups");
  ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
  pane.send({"F4", "Down", "End"});
  pane.type("99");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Not saved: cannot write p.ent: Permission denied; nothing was written"))
      << pane.screen();
  EXPECT_EQ(read_file(drawings / "p.scr"), name_and_age_screen);
  EXPECT_FALSE(fs::exists(drawings / "p.ent"));
  pane.send({"C-w"});
  pane.type("../mine/p");
  pane.send({"Enter"});
  ASSERT_TRUE(pane.shows("Saved ../mine/p.scr and ../mine/p.ent.")) << pane.screen();
  EXPECT_NE(pane.screen().find("overwrite  saved  "), std::string::npos) << pane.screen();
  EXPECT_NE(pane.screen().find("  CP437  ../mine/p\n"), std::string::npos) << pane.screen();
  EXPECT_EQ(read_file(mine / "p.scr"), name_and_age_screen);
  EXPECT_EQ(read_file(mine / "p.ent"), "  Name:\r\n  Age:99\r\n");
  pane.type("9");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved ../mine/p.scr and ../mine/p.ent.")) << pane.screen();
  EXPECT_EQ(read_file(mine / "p.ent"), "  Name:\r\n  Age:999\r\n");
  EXPECT_EQ(read_file(drawings / "p.scr"), name_and_age_screen);
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
}

// Save As writes the drawing, both files as the document has them, under
// the name typed, and goes on there: the old files stay as they were, and
// saves and F9 go to the new ones. Files already there under the new name
// are asked about and kept as ~ backups; an entry file there is written
// too, so that no other drawing's fields stay beside the screen.
TEST_F(paint, save_as_writes_both_files_under_the_name_typed_and_goes_on_there) {
  write_name_and_age(folder.path());
  write_file(folder / "keep.scr", "  Old:\r\n");
  painter_pane pane(folder.path(), "p");
  ASSERT_TRUE(pane.shows("  Name:")) << pane.screen();
  pane.type("X");
  pane.send({"C-w"});
  pane.type("keep");
  pane.send({"Escape"});
  ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
  pane.send({"C-w"});
  pane.type("keep");
  pane.send({"Enter"});
  const std::string question = "keep.scr is there already. Write over it, keeping it as its ~ backup? (" +
                               ::paint::key_hint(::paint::mode::question, ", ") + ")";
  ASSERT_TRUE(pane.shows(question)) << pane.screen();
  pane.send({"n"});
  ASSERT_TRUE(pane.shows("Not saved.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "keep.scr"), "  Old:\r\n");
  pane.send({"C-w"});
  pane.type("keep");
  pane.send({"Enter"});
  ASSERT_TRUE(pane.shows(question)) << pane.screen();
  pane.send({"y"});
  ASSERT_TRUE(pane.shows("Saved keep.scr and keep.ent.")) << pane.screen();
  EXPECT_NE(pane.screen().find("saved     0 findings  CP437  keep"), std::string::npos) << pane.screen();
  EXPECT_EQ(read_file(folder / "keep.scr"), "X Name:\r\n  Age:\r\n");
  EXPECT_EQ(read_file(folder / "keep.ent"), "X Name: ____\r\n  Age:  99\r\n");
  EXPECT_EQ(read_file(folder / "keep.scr~"), "  Old:\r\n");
  EXPECT_FALSE(fs::exists(folder / "keep.ent~"));
  // Going on under the new name.
  pane.type("Y");
  pane.send({"F9"});
  ASSERT_TRUE(pane.shows("Saved keep.scr and keep.ent. Wrote keep.inc and keep.h.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "keep.scr"), "XYName:\r\n  Age:\r\n");
  EXPECT_NE(read_file(folder / "keep.inc").find("PROCEDURE keepScreen"), std::string::npos);
  EXPECT_EQ(read_file(folder / "p.scr"), name_and_age_screen);
  EXPECT_EQ(read_file(folder / "p.ent"), name_and_age_entry);
  EXPECT_FALSE(fs::exists(folder / "p.inc"));
  // NAME.ent names the same screen.
  pane.send({"C-w"});
  pane.type("copy.ent");
  pane.send({"Enter"});
  ASSERT_TRUE(pane.shows("Saved copy.scr and copy.ent.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "copy.ent"), read_file(folder / "keep.ent"));
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);

  // A screen without fields saved over a drawing that has them.
  write_file(folder / "lone.scr", "  Lone:\r\n");
  painter_pane lone(folder.path(), "lone", "C.UTF-8", "", "lone.");
  ASSERT_TRUE(lone.shows("  Lone:")) << lone.screen();
  lone.send({"C-w"});
  lone.type("p");
  lone.send({"Enter"});
  ASSERT_TRUE(lone.shows("p.scr and p.ent are there already. Write over them, keeping them as ~ backups?"))
      << lone.screen();
  lone.send({"y"});
  ASSERT_TRUE(lone.shows("Saved p.scr and p.ent.")) << lone.screen();
  EXPECT_EQ(read_file(folder / "p.scr"), "  Lone:\r\n");
  EXPECT_EQ(read_file(folder / "p.ent"), "  Lone:\r\n");
  EXPECT_EQ(read_file(folder / "p.ent~"), name_and_age_entry);
  lone.send({"C-q"});
  EXPECT_EQ(lone.exit_status(), 0);
}

TEST_F(paint, a_screen_that_is_not_a_regular_file_is_not_saved) {
  fs::create_symlink("/dev/zero", folder / "z.scr");
  // Were it copied, the copy would stop at a megabyte rather than fill the disk.
  painter_pane pane(folder.path(), "z", "C.UTF-8", "ulimit -f 2048; ");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.type("X");
  auto start = std::chrono::steady_clock::now();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Not saved: z.scr is not a regular file")) << pane.screen();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"pid", "stty.before", "z.scr"}));
  EXPECT_EQ(fs::read_symlink(folder / "z.scr"), "/dev/zero");
  pane.send({"F9"});
  ASSERT_TRUE(pane.shows("Not saved: z.scr is not a regular file")) << pane.screen();
  EXPECT_FALSE(fs::exists(folder / "z.inc"));
}

// ---- Signals -----------------------------------------------------------------

// Any signal that ends a run gives the terminal back before it ends the
// painter: the modes as they were, the normal screen, no mouse reports.
TEST_F(paint, every_signal_that_ends_a_run_gives_the_terminal_back_first) {
  int count = 0;
  for (int signal : {SIGQUIT, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU}) {
    SCOPED_TRACE(::strsignal(signal));
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    // No core file for SIGQUIT and SIGXCPU.
    painter_pane pane(place, "new", "C.UTF-8", "ulimit -c 0; ");
    ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
    EXPECT_EQ(pane.terminal_state(), "1 1");
    ASSERT_EQ(::kill(pane.pid(), signal), 0);
    EXPECT_EQ(pane.exit_status(), 128 + signal);
    EXPECT_EQ(read_file(place / "stty.after"), read_file(place / "stty.before"));
    EXPECT_EQ(pane.terminal_state(), "0 0");
    EXPECT_FALSE(fs::exists(place / "new.scr"));
  }
}

// Ended by SIGHUP or SIGTERM with unsaved changes, the painter keeps the
// grids in NAME.scr.save and NAME.ent.save, says where once the terminal is
// back, and ends by the signal. The next painter on the drawing offers them:
// yes loads them as unsaved changes, no leaves them and says where they
// are. Without unsaved changes nothing is kept.
TEST_F(paint, sighup_and_sigterm_keep_unsaved_changes_which_the_next_painter_offers_back) {
  struct {
    int signal;
    const char* name;
    bool files;         // p.scr and p.ent are there
    bool recover;       // the answer to the offer
  } cases[] = {
      {SIGHUP, "p", true, true},
      {SIGTERM, "p", true, false},
      {SIGTERM, "fresh", false, true},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(::strsignal(c.signal)) + " " + c.name);
    fs::path place = folder / std::to_string(++count);
    fs::create_directory(place);
    if (c.files) write_name_and_age(place);
    // The kept changes show no more than their file.
    if (c.files) fs::permissions(place / "p.scr", fs::perms::owner_read | fs::perms::owner_write);
    std::string stem = c.name;
    std::string kept = c.files ? stem + ".scr.save and " + stem + ".ent.save" : stem + ".scr.save";
    std::string screen_kept = c.files ? "X Name:\r\n  Age:\r\n" : "X\r\n";
    {
      painter_pane pane(place, c.name, "C.UTF-8", "", "1.");
      ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
      pane.type("X");
      ASSERT_TRUE(pane.shows("modified")) << pane.screen();
      ASSERT_EQ(::kill(pane.pid(), c.signal), 0);
      EXPECT_EQ(pane.exit_status(), 128 + c.signal);
      EXPECT_EQ(read_file(place / "1.stty.after"), read_file(place / "1.stty.before"));
      EXPECT_TRUE(pane.shows("panel paint: the unsaved changes are kept in " + kept)) << pane.screen();
    }
    EXPECT_EQ(read_file(place / (stem + ".scr.save")), screen_kept);
    if (c.files) {
      EXPECT_EQ(fs::status(place / "p.scr.save").permissions(),
                fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(read_file(place / "p.ent.save"), "X Name: ____\r\n  Age:  99\r\n");
      EXPECT_EQ(read_file(place / "p.scr"), name_and_age_screen);
    } else {
      EXPECT_FALSE(fs::exists(place / "fresh.scr"));
      EXPECT_FALSE(fs::exists(place / "fresh.ent.save"));
    }
    painter_pane again(place, c.name, "C.UTF-8", "", "2.");
    ASSERT_TRUE(again.shows("Unsaved changes kept in " + kept + "; recover them? (" +
                            ::paint::key_hint(::paint::mode::question, ", ") + ")"))
        << again.screen();
    again.send({c.recover ? "y" : "n"});
    if (c.recover) {
      ASSERT_TRUE(again.shows("Recovered the changes kept in " + kept + "; not saved yet.")) << again.screen();
      EXPECT_EQ(first_lines(again.screen(), 1), c.files ? "X Name:\n" : "X\n");
      EXPECT_NE(again.screen().find("overwrite  modified"), std::string::npos) << again.screen();
      again.send({"C-s"});
      ASSERT_TRUE(again.shows("Saved " + stem + ".scr")) << again.screen();
      EXPECT_EQ(read_file(place / (stem + ".scr")), screen_kept);
      if (c.files) {
        EXPECT_EQ(read_file(place / "p.ent"), "X Name: ____\r\n  Age:  99\r\n");
      }
    } else {
      ASSERT_TRUE(again.shows("Not recovered: the unsaved changes stay in " + kept + ".")) << again.screen();
      EXPECT_EQ(first_lines(again.screen(), 1), "  Name:\n");
      EXPECT_NE(again.screen().find("overwrite  saved"), std::string::npos) << again.screen();
    }
    again.send({"C-q"});
    EXPECT_EQ(again.exit_status(), 0);
    EXPECT_EQ(read_file(place / (stem + ".scr.save")), screen_kept);
    // Saved after them, or asked about once: a third painter still offers
    // them only when they are newer than the screen.
    painter_pane third(place, c.name, "C.UTF-8", "", "3.");
    const std::string hint_line = ::paint::key_hint(::paint::mode::edit, "  ", true);
    ASSERT_TRUE(wait_until([&] {
      std::string shown = third.screen();
      return shown.find("recover them?") != std::string::npos || row_of(shown, 26) == hint_line;
    })) << third.screen();
    bool offered = third.screen().find("recover them?") != std::string::npos;
    EXPECT_EQ(offered, !c.recover) << third.screen();
    if (offered) third.send({"n"});
    // Unmodified, a signal keeps nothing, and leaves what was kept alone.
    fs::remove(place / (stem + ".scr.save"));
    ASSERT_EQ(::kill(third.pid(), c.signal), 0);
    EXPECT_EQ(third.exit_status(), 128 + c.signal);
    EXPECT_FALSE(fs::exists(place / (stem + ".scr.save")));
  }
}

// Stopped by SIGTSTP from a shell with job control, the painter gives the
// terminal back, and takes it again when the shell continues it; SIGCONT
// alone repaints what another program wrote over it.
TEST_F(paint, sigtstp_gives_the_terminal_back_and_sigcont_takes_it_again) {
  std::string bash = find_program("bash");
  if (bash.empty()) GTEST_SKIP() << "bash, the shell with job control used here, is not installed";
  tmux_pane pane(find_program("tmux"));
  ASSERT_TRUE(pane.start(folder.path(), 80, 27, "PS1='shell> ' " + bash + " --norc --noprofile -i"));
  auto shows = [&](const std::string& text) {
    return wait_until([&] { return pane.capture().find(text) != std::string::npos; },
                      std::chrono::seconds(10));
  };
  ASSERT_TRUE(shows("shell>")) << pane.capture();
  ASSERT_TRUE(pane.send_keys({"LC_ALL=C.UTF-8 sh -c 'echo $$ > pid; exec \"$0\" paint p' '" +
                                  std::string(PANEL_PATH) + "'",
                              "Enter"}));
  ASSERT_TRUE(shows("F1 keys")) << pane.capture();
  EXPECT_EQ(tmux_terminal_state(pane), "1 1");
  pid_t pid = std::stoi(read_file(folder / "pid"));
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(shows("Stopped")) << pane.capture();
  EXPECT_EQ(tmux_terminal_state(pane), "0 0");
  EXPECT_EQ(pane.capture().find("F1 keys"), std::string::npos) << pane.capture();
  ASSERT_TRUE(pane.send_keys({"fg", "Enter"}));
  ASSERT_TRUE(shows("F1 keys")) << pane.capture();
  EXPECT_TRUE(wait_until([&] { return tmux_terminal_state(pane) == "1 1"; })) << tmux_terminal_state(pane);
  ASSERT_TRUE(pane.send_keys({"X"}, true));
  ASSERT_TRUE(shows("(2,1)   screen  overwrite  modified")) << pane.capture();

  // Another program writes over the painter's screen; SIGCONT repaints it.
  write_file(pane.tty(), "\x1b[5;5HSCRIBBLED");
  ASSERT_TRUE(shows("SCRIBBLED")) << pane.capture();
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  EXPECT_TRUE(wait_until([&] { return pane.capture().find("SCRIBBLED") == std::string::npos; }))
      << pane.capture();
  EXPECT_EQ(first_lines(pane.capture(), 1), "X\n");
  ASSERT_TRUE(pane.send_keys({"C-q", "y"}));
  EXPECT_TRUE(wait_until([&] { return tmux_terminal_state(pane) == "0 0"; })) << tmux_terminal_state(pane);
}

// ---- Encodings and names -------------------------------------------------------

// A UTF-8 drawing opens as drawn, is checked at its characters as saving
// would write it, and saved after an edit keeps its byte-order mark (or its
// lack of one) and its line ends; opened again it shows the same screen.
TEST_F(paint, a_utf8_drawing_is_shown_checked_and_saved_in_the_form_it_came_in) {
  auto padded = [](std::string row, int cells) {
    return row + std::string(static_cast<std::size_t>(58 - cells), ' ') + "║";
  };
  std::string line;
  for (int i = 0; i < 58; ++i) line += "═";
  // The quote stands at cell 9, byte 12 of its line.
  std::vector<std::string> rows = {"╔" + line + "╗", padded("║ Müller's café, é ü", 19),
                                   padded("║ Name:\u00A0", 7), "╚" + line + "╝"};
  struct form {
    const char* name;
    std::string mark;
    std::string end;
  } forms[] = {{"bom_crlf", "\xEF\xBB\xBF", "\r\n"}, {"lf", "", "\n"}};
  for (const form& f : forms) {
    SCOPED_TRACE(f.name);
    fs::path place = folder / f.name;
    fs::create_directory(place);
    auto file = [&](std::vector<std::string> text) {
      std::string bytes = f.mark;
      for (const std::string& row : text) bytes += row + f.end;
      return bytes;
    };
    write_file(place / "box.scr", file(rows));
    painter_pane pane(place, "box");
    ASSERT_TRUE(pane.shows("UTF-8  box")) << pane.screen();
    EXPECT_EQ(first_lines(pane.screen(), 2), rows[0] + "\n" + rows[1] + "\n");
    pane.send({"F8"});
    ASSERT_TRUE(pane.shows("box.scr:2:9: warning:")) << pane.screen();
    EXPECT_EQ(pane.screen().find("[long-line]"), std::string::npos) << pane.screen();
    pane.send({"Escape", "Down", "Right", "Right"});
    pane.type("X");
    pane.send({"C-s"});
    ASSERT_TRUE(pane.shows("Saved box.scr.")) << pane.screen();
    std::vector<std::string> edited = rows;
    edited[1] = padded("║ Xüller's café, é ü", 19);
    EXPECT_EQ(read_file(place / "box.scr"), file(edited));
    EXPECT_EQ(read_file(place / "box.scr~"), file(rows));
    ASSERT_TRUE(pane.shows("saved")) << pane.screen();
    std::string shown = first_lines(pane.screen(), screen_rows);
    painter_pane again(place, "box", "C.UTF-8", "", "again.");
    ASSERT_TRUE(again.shows("UTF-8  box")) << again.screen();
    EXPECT_EQ(first_lines(again.screen(), screen_rows), shown);
    again.send({"C-q"});
    EXPECT_EQ(again.exit_status(), 0);
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
}

// Files that are not there are new until saved, in code page 437 unless
// --input=utf-8 asks for UTF-8: the status line says "new file" where it
// would say "saved", and again after "modified". A misspelt name is such a
// name.
TEST_F(paint, a_painter_on_files_that_do_not_exist_says_new_file_until_it_saves) {
  write_name_and_age(folder.path());
  struct {
    paint_arguments arguments;
    const char* encoding;
    const char* name;
    const char* file;
    std::string saved;
  } cases[] = {
      {"fresh", "CP437", "fresh", "fresh.scr", "\x82\r\n"},
      {{"--input=utf-8", "fresh8"}, "UTF-8", "fresh8", "fresh8.scr", "é\r\n"},
      {"NEW.SCR", "CP437", "NEW", "NEW.SCR", "\x82\r\n"},
      // p.scr is there; the name typed is not.
      {"o.scr", "CP437", "o", "o.scr", "\x82\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    painter_pane pane(folder.path(), c.arguments, "C.UTF-8", "", std::string(c.file) + ".");
    std::string encoding_and_name = std::string(c.encoding) + "  " + c.name;
    ASSERT_TRUE(pane.shows("overwrite  new file  0 findings  " + encoding_and_name)) << pane.screen();
    EXPECT_EQ(pane.screen().find("saved"), std::string::npos) << pane.screen();
    pane.type("é");
    ASSERT_TRUE(pane.shows("modified  0 findings  " + std::string(c.encoding) + "  new file  " + c.name))
        << pane.screen();
    pane.send({"C-s"});
    ASSERT_TRUE(pane.shows(std::string("Saved ") + c.file + ".")) << pane.screen();
    EXPECT_EQ(pane.screen().find("new file"), std::string::npos) << pane.screen();
    EXPECT_EQ(read_file(folder / c.file), c.saved);
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
  EXPECT_FALSE(fs::exists(folder / "NEW.SCR.scr"));
}

// A DOS-era drawing, FORM.SCR and FORM.ENT, opens whether named by its
// screen file, its entry file or its stem, and is saved back to those files.
TEST_F(paint, form_scr_and_form_ent_are_opened_and_saved_as_themselves) {
  std::string screen = read_file(examples / "form.scr");
  std::string entry = read_file(examples / "form.ent");
  for (const char* name : {"FORM.SCR", "FORM", "FORM.ENT"}) {
    SCOPED_TRACE(name);
    write_file(folder / "FORM.SCR", screen);
    write_file(folder / "FORM.ENT", entry);
    painter_pane pane(folder.path(), name, "C.UTF-8", "", std::string(name) + ".");
    ASSERT_TRUE(pane.shows("saved     0 findings  CP437  FORM")) << pane.screen();
    EXPECT_NE(pane.screen().find("CUSTOMER ENTRY"), std::string::npos) << pane.screen();
    // The findings name the files as they are.
    pane.type("'");
    pane.send({"F8"});
    ASSERT_TRUE(pane.shows("FORM.SCR:1:1: warning:")) << pane.screen();
    pane.send({"Escape", "C-s"});
    ASSERT_TRUE(pane.shows("Saved FORM.SCR and FORM.ENT.")) << pane.screen();
    // As saved, without the Ctrl-Z that ends the example.
    EXPECT_EQ(read_file(folder / "FORM.SCR"), std::string("'").append(screen, 1, screen.rfind('\x1a') - 1));
    EXPECT_EQ(read_file(folder / "FORM.SCR~"), screen);
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
    fs::remove(folder / "FORM.SCR~");
    fs::remove(folder / "FORM.ENT~");
  }
  for (const char* stray : {"FORM.SCR.scr", "FORM.SCR.ent", "FORM.ENT.scr", "FORM.ENT.ent", "FORM.scr",
                            "FORM.ent"})
    EXPECT_FALSE(fs::exists(folder / stray)) << stray;
}

// The data fields that panelpas lists for NAME in `place`, as its output
// says them: "8-column data field at (7,10)", one a line.
std::vector<std::string> fields_panelpas_lists(const fs::path& place, const std::string& name) {
  run_options options;
  options.directory = place;
  EXPECT_EQ(run_program(PANELPAS_PATH, {name}, options).exit_status, 0);
  std::string pascal = read_file(place / (name + ".inc"));
  std::vector<std::string> fields;
  for (std::size_t at = 0; (at = pascal.find("-column data field at (", at)) != std::string::npos;) {
    std::size_t start = pascal.rfind("{  ", at) + 3;
    std::size_t end = pascal.find(")", at) + 1;
    fields.push_back(pascal.substr(start, end - start));
    at = end;
  }
  return fields;
}

// A block of labels marked as the painter marks one (F7, End, Down), cut
// and pasted further down: the fields go with their labels, replace the
// field they land on, and panelpas lists them where they are now.
TEST_F(paint, a_block_moved_with_its_labels_takes_their_fields_to_where_they_now_are) {
  write_file(folder / "move.scr", "Name:\r\nCity:\r\n" + std::string(17, '\n') + "Code:\r\n");
  write_file(folder / "move.ent", "Name: ________\r\nCity: ______\r\n" + std::string(8, '\n') +
                                      "        99\r\n" + std::string(8, '\n') + "Code: 999\r\n");
  EXPECT_EQ(fields_panelpas_lists(folder.path(), "move"),
            (std::vector<std::string>{"8-column data field at (7,1)", "6-column data field at (7,2)",
                                      "2-column data field at (9,11)",
                                      "3-column data field at (7,20)"}));
  painter_pane pane(folder.path(), "move");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  std::string screen_layer = pane.screen();
  pane.send({"F4"});
  ASSERT_TRUE(pane.shows("fields  overwrite")) << pane.screen();
  std::string fields_layer = pane.screen();
  ASSERT_EQ(row_of(fields_layer, 0), "Name: ________");
  pane.send({"F4", "F7", "End", "Down"});
  // End goes past the row's marks too.
  ASSERT_TRUE(pane.shows(at(15, 2))) << pane.screen();
  pane.send(keys{"C-x"} + repeat("Down", 9) + keys{"C-v"});
  ASSERT_TRUE(pane.shows(at(1, 10) + "  screen  overwrite  modified")) << pane.screen();
  std::string moved = pane.screen();
  pane.send({"F4"});
  ASSERT_TRUE(pane.shows("fields  overwrite")) << pane.screen();
  std::string moved_fields = pane.screen();
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(row_of(moved, row + 9), row_of(screen_layer, row)) << moved;
    EXPECT_EQ(row_of(moved_fields, row + 9), row_of(fields_layer, row)) << moved_fields;
    EXPECT_EQ(row_of(moved, row), "") << moved;
    EXPECT_EQ(row_of(moved_fields, row), "") << moved_fields;
  }
  EXPECT_EQ(row_of(moved_fields, 19), "Code: 999");
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved move.scr and move.ent.")) << pane.screen();
  std::string empty_rows;
  for (int i = 0; i < 8; ++i) empty_rows += "\r\n";
  EXPECT_EQ(read_file(folder / "move.scr"),
            "\r\n" + empty_rows + "Name:\r\nCity:\r\n" + empty_rows + "Code:\r\n");
  EXPECT_EQ(fields_panelpas_lists(folder.path(), "move"),
            (std::vector<std::string>{"8-column data field at (7,10)",
                                      "6-column data field at (7,11)",
                                      "3-column data field at (7,20)"}));
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
}

// Insert keeps a box's side where it is, refuses with the bell to push a
// character off column 80 or into that side, and typing stops at column 80.
TEST_F(paint, insert_at_a_full_row_is_refused_and_column_80_is_the_last) {
  const std::string side = "║";
  const std::vector<std::string> rows = {"║ Name:" + std::string(72, ' ') + side,
                                         side + std::string(78, 'x') + side,
                                         std::string(80, 'y')};
  write_file(folder / "full.scr", dos_file(rows));
  painter_pane pane(folder.path(), "full");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.send({"IC", "Right", "Right"});
  pane.type("ab");
  ASSERT_TRUE(pane.shows("║ abName:" + std::string(70, ' ') + side + "\n")) << pane.screen();
  pane.send({"BSpace", "BSpace"});
  ASSERT_TRUE(pane.shows(rows[0] + "\n" + rows[1])) << pane.screen();
  EXPECT_FALSE(pane.bell_rung());
  pane.send({"Down"});
  pane.type("z");
  ASSERT_TRUE(pane.shows("Not inserted: row 2 would push a character into the line at its end."))
      << pane.screen();
  EXPECT_TRUE(wait_until([&] { return pane.bell_rung(); }));
  pane.send({"Down"});
  pane.type("z");
  ASSERT_TRUE(pane.shows("Not inserted: row 3 would lose a character off column 80."))
      << pane.screen();
  // Overwriting, the cursor stays on column 80, and the next character
  // there is refused.
  pane.send(keys{"IC", "Down"} + repeat("Right", 76));
  pane.type("abc");
  ASSERT_TRUE(pane.shows("Row 4 is full: column 80 is its last cell.")) << pane.screen();
  EXPECT_TRUE(pane.shows(at(80, 4))) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved full.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "full.scr"), dos_file(rows) + std::string(78, ' ') + "ab\r\n");
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
}

// A typed word, a line stroke and a paste: one Ctrl-Z takes back each, and
// one Ctrl-Y makes each again.
TEST_F(paint, one_undo_takes_back_a_typed_word_a_line_stroke_and_a_paste) {
  painter_pane pane(folder.path(), "steps");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.type("Hello");
  pane.send(keys{"Enter", "F5"} + repeat("Right", 6) + keys{"F5", "Home", "Up", "F7"} +
            repeat("Right", 4) + keys{"Down", "C-c", "Down", "Down", "Down", "C-v"});
  const std::string word = "Hello\n", stroke = "───────\n", pasted = "Hello\n─────\n";
  ASSERT_TRUE(pane.shows(word + stroke + "\n" + pasted)) << pane.screen();
  std::string done = pane.screen();
  pane.send({"C-z"});
  ASSERT_TRUE(pane.shows(word + stroke + "\n\n\n")) << pane.screen();
  pane.send({"C-z"});
  ASSERT_TRUE(pane.shows(word + "\n\n")) << pane.screen();
  pane.send({"C-z"});
  // Back where it began: a drawing not yet saved anywhere.
  ASSERT_TRUE(pane.shows(at(1, 1) + "   screen  overwrite  new file")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0), "");
  pane.send({"C-z"});
  ASSERT_TRUE(pane.shows("Nothing to undo.")) << pane.screen();
  pane.send({"C-y", "C-y", "C-y"});
  ASSERT_TRUE(pane.shows(word + stroke + "\n" + pasted)) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 4), row_of(done, 4));
  pane.send({"C-y"});
  ASSERT_TRUE(pane.shows("Nothing to redo.")) << pane.screen();
}

// In line mode the eraser takes a tee's arm away and leaves a straight
// line; blanks typed over a line that joins a box leave no tee either.
TEST_F(paint, the_eraser_turns_a_tee_into_a_straight_line) {
  using ::paint::action;
  using ::paint::mode;
  write_file(folder / "tee.scr", dos_file({"┌───┬───┐", "│   │   │", "└───┴───┘"}));
  const std::string erased = "┌───────┐\n│       │\n└───────┘\n";
  painter_pane pane(folder.path(), "tee");
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.send(keys{"Right", "Right", "Right", "Right", "F5", tmux_key(mode::edit, action::erase_lines)});
  ASSERT_TRUE(pane.shows("  erasing lines")) << pane.screen();
  pane.send({"Down"});
  ASSERT_TRUE(pane.shows("┌───────┐\n│   │   │\n└───┴───┘\n")) << pane.screen();
  pane.send({"Down"});
  ASSERT_TRUE(pane.shows(erased)) << pane.screen();
  // The stroke is one step.
  pane.send({"C-z"});
  ASSERT_TRUE(pane.shows("┌───┬───┐\n│   │   │\n└───┴───┘\n")) << pane.screen();
  // F5 goes back from erasing to drawing, Esc stops both.
  pane.send({"F5"});
  ASSERT_TRUE(pane.shows("  single lines")) << pane.screen();
  EXPECT_EQ(pane.screen().find("erasing"), std::string::npos) << pane.screen();
  pane.send({tmux_key(mode::edit, action::erase_lines), tmux_key(mode::edit, action::cancel),
             "Down"});
  ASSERT_TRUE(pane.shows(at(5, 2))) << pane.screen();
  EXPECT_EQ(pane.screen().find("single lines"), std::string::npos) << pane.screen();
  EXPECT_EQ(pane.screen().find("erasing"), std::string::npos) << pane.screen();
  pane.type(" ");
  ASSERT_TRUE(pane.shows(erased)) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved tee.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "tee.scr"), dos_file({"┌───────┐", "│       │", "└───────┘"}));
}

// The README's painter section lists every key of every mode, as F1 lists
// them from the key table, so a key added to the table, or described
// otherwise, shows here until the README says so too.
TEST(paint_readme, names_every_key_of_the_key_table) {
  std::string readme = read_file(examples / ".." / "README.md");
  std::size_t start = readme.find("## Draw in the terminal: `panel paint`");
  ASSERT_NE(start, std::string::npos);
  std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
  std::string listed;
  for (const std::string& line : ::paint::key_help_lines()) listed += line + "\n";
  const std::string opening = "(a test holds it to the table):\n\n```\n";
  std::size_t block = section.find(opening);
  ASSERT_NE(block, std::string::npos) << "the section has no list of the keys";
  block += opening.size();
  EXPECT_EQ(section.substr(block, section.find("```", block) - block), listed);
  // The recovery files are described beside the keys, here and in the
  // manual page, whose list of keys the build makes from the table.
  EXPECT_NE(section.find("`NAME.scr.save`"), std::string::npos);
  EXPECT_NE(section.find("`NAME.ent.save`"), std::string::npos);
  std::string manual = read_file(examples / ".." / "docs" / "panel-suite.1.in");
  EXPECT_NE(manual.find("\n@PAINT_KEYS@\n"), std::string::npos);
  EXPECT_NE(manual.find(".IR name .scr.save"), std::string::npos);
  EXPECT_NE(manual.find(".IR name .ent.save"), std::string::npos);
}

// The keys that take the cursor to (column,row), with no drawing on.
keys go_to(int column, int row) {
  return keys{"PPage", "Home"} + repeat("Down", row - 1) + repeat("Right", column - 1);
}

// A form as a power user draws one, with the painter's keys alone (a double
// outer box, dividers joined to it and each other with tees, an inner
// single box, shading and ten fields), then rearranged by moving blocks
// with their fields: the fields layer shows each moved block as it was, and
// F9 and panelpas list each field where it now is. In an 80 by 24 terminal,
// where the status line shows on demand, and in one of 80 by 27.
TEST_F(paint, a_form_rearranged_by_moving_blocks_lists_its_fields_where_they_now_are) {
  using ::paint::action;
  using ::paint::mode;
  const std::vector<std::string> screen = {
      "╔══════════════════════════════════════╗", "║ ░░ ORDER ░░                          ║",
      "╟──────────────────┬───────────────────╢", "║ Name  :          │ Phone :           ║",
      "║ City  :          │ Fax   :           ║", "║ Zip   :          │ Mail  :           ║",
      "╟──────────────────┴───────────────────╢", "║  ┌────────────────────────────────┐  ║",
      "║  │ Item  :        Qty :           │  ║", "║  │ Price :        Tax :           │  ║",
      "║  └────────────────────────────────┘  ║", "║                                      ║",
      "║                                      ║", "╚══════════════════════════════════════╝"};
  std::vector<std::string> entry = screen;
  entry[3] = "║ Name  : ________ │ Phone : 99999999  ║";
  entry[4] = "║ City  : ________ │ Fax   : 99999999  ║";
  entry[5] = "║ Zip   : 99999    │ Mail  : _________ ║";
  entry[8] = "║  │ Item  : ______ Qty : 999       │  ║";
  entry[9] = "║  │ Price : 999.99 Tax : 99.9      │  ║";
  struct placed {
    int column, row;
    std::string text;
  };
  const placed labels[] = {
      {3, 2, "░░ ORDER ░░"}, {3, 4, "Name  :"}, {22, 4, "Phone :"}, {3, 5, "City  :"},
      {22, 5, "Fax   :"},    {3, 6, "Zip   :"}, {22, 6, "Mail  :"}, {6, 9, "Item  :"},
      {21, 9, "Qty :"},      {6, 10, "Price :"}, {21, 10, "Tax :"},
  };
  const placed fields[] = {
      {11, 4, "________"}, {30, 4, "99999999"}, {11, 5, "________"}, {30, 5, "99999999"},
      {11, 6, "99999"},    {30, 6, "_________"}, {14, 9, "______"}, {27, 9, "999"},
      {14, 10, "999.99"},  {27, 10, "99.9"},
  };
  const std::string show_status = tmux_key(mode::edit, action::show_status);
  for (pane_size size : {pane_size{80, 24}, pane_size{80, 27}}) {
    SCOPED_TRACE("80 by " + std::to_string(size.rows));
    fs::path place = folder / std::to_string(size.rows);
    fs::create_directory(place);
    painter_pane pane(place, "order", size);
    // The status line's start with the cursor at (column,row): at 80 by 24
    // it says which rows show.
    auto status_at = [&](int column, int row) {
      std::string start = at(column, row);
      start.resize(8, ' ');
      return start + (size.rows < 25 ? "rows 1-24  " : "");
    };
    ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
    const std::string single = tmux_key(mode::edit, action::draw_single);
    // The outer box, the two dividers across it, the one that joins them,
    // and the inner box.
    pane.send(keys{tmux_key(mode::edit, action::mark)} + repeat("Right", 39) + repeat("Down", 13) +
              keys{tmux_key(mode::edit, action::box_double)});
    for (int row : {3, 7}) pane.send(go_to(1, row) + keys{single} + repeat("Right", 39) + keys{single});
    pane.send(go_to(20, 3) + keys{single} + repeat("Down", 4) + keys{single});
    pane.send(go_to(4, 8) + keys{tmux_key(mode::edit, action::mark)} + repeat("Right", 33) +
              repeat("Down", 3) + keys{tmux_key(mode::edit, action::box_single)});
    for (const placed& label : labels) {
      pane.send(go_to(label.column, label.row));
      pane.type(label.text);
    }
    pane.send({tmux_key(mode::edit, action::switch_layer)});
    for (const placed& field : fields) {
      pane.send(go_to(field.column, field.row));
      pane.type(field.text);
    }
    pane.send({tmux_key(mode::edit, action::switch_layer), "C-s"});
    ASSERT_TRUE(pane.shows("Saved order.scr and order.ent.")) << pane.screen();
    EXPECT_EQ(read_file(place / "order.scr"), dos_file(screen));
    EXPECT_EQ(read_file(place / "order.ent"), dos_file(entry));
    ASSERT_EQ(fields_panelpas_lists(place, "order").size(), 10u);

    pane.send(go_to(1, 1) + keys{show_status});
    ASSERT_TRUE(pane.shows(status_at(1, 1) + "screen  overwrite  saved")) << pane.screen();
    std::string screen_layer = pane.screen();
    pane.send({"F4", show_status});
    ASSERT_TRUE(pane.shows("fields  overwrite")) << pane.screen();
    std::string fields_layer = pane.screen();
    // The inner box with its fields, two rows down.
    pane.send(keys{"F4"} + repeat("Down", 7) + repeat("Right", 3) + keys{"F7"} +
              repeat("Right", 33) + repeat("Down", 3) +
              keys{"C-x", "Down", "Down", "C-v", show_status});
    ASSERT_TRUE(pane.shows(status_at(4, 10) + "screen  overwrite  modified")) << pane.screen();
    std::string moved = pane.screen();
    pane.send({"F4", show_status});
    ASSERT_TRUE(pane.shows("fields  overwrite")) << pane.screen();
    std::string moved_fields = pane.screen();
    for (int row = 7; row <= 10; ++row) {
      EXPECT_EQ(row_of(moved, row + 2), row_of(screen_layer, row)) << moved;
      EXPECT_EQ(row_of(moved_fields, row + 2), row_of(fields_layer, row)) << moved_fields;
    }
    EXPECT_EQ(row_of(moved, 7), screen[11]);
    // Zip and its field into the room above, in the screen layer again.
    pane.send(keys{"F4"} + repeat("Up", 4) + keys{"Left", "F7"} + repeat("Right", 12) +
              keys{"C-x", "Down", "Down", "C-v", show_status});
    ASSERT_TRUE(pane.shows(status_at(3, 8) + "screen  overwrite  modified")) << pane.screen();
    EXPECT_TRUE(pane.shows("║ Zip   :" + std::string(30, ' ') + "║\n" + screen[11] + "\n║  ┌─"))
        << pane.screen();
    pane.send({"F9"});
    ASSERT_TRUE(pane.shows("Saved order.scr and order.ent. Wrote order.inc and order.h."))
        << pane.screen();
    std::string written = read_file(place / "order.inc");
    EXPECT_EQ(fields_panelpas_lists(place, "order"),
              (std::vector<std::string>{
                  "8-column data field at (11,4)", "8-column data field at (30,4)",
                  "8-column data field at (11,5)", "8-column data field at (30,5)",
                  "9-column data field at (30,6)", "5-column data field at (11,8)",
                  "6-column data field at (14,11)", "3-column data field at (27,11)",
                  "6-column data field at (14,12)", "4-column data field at (27,12)"}));
    EXPECT_EQ(read_file(place / "order.inc"), written);
    pane.send({"C-q"});
    EXPECT_EQ(pane.exit_status(), 0);
  }
}

// ---- What the painter is given and what it shows of it ----------------------------

// Pasted text, as a terminal sends it: a letter and its combining mark
// become the one character code page 437 has for them, a tab becomes blanks
// to the next tab stop, and what code page 437 lacks is left out with one
// message that counts it and names the first.
TEST_F(paint, a_paste_is_composed_its_tabs_become_blanks_and_what_has_no_form_is_counted) {
  painter_pane pane(folder.path(), "pasted", pane_size{80, 25});
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.type("€ é e\u0301 \t 中");
  ASSERT_TRUE(pane.shows("\nLeft out 2 characters not in code page 437, the first '€' (U+20AC).\n"))
      << pane.screen();
  // With 25 rows, the status line shows when asked for.
  const std::string show_status = tmux_key(::paint::mode::edit, ::paint::action::show_status);
  pane.type("|");
  pane.send({show_status});
  ASSERT_TRUE(pane.shows(at(11, 1))) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 0), " é é     |");
  // Typed apart, the mark still joins its letter; a tab alone types blanks too.
  pane.send({"Enter"});
  pane.type("e");
  pane.type("\u0301");
  pane.send({"Tab"});
  pane.type("x");
  pane.send({show_status});
  ASSERT_TRUE(pane.shows(at(10, 2))) << pane.screen();
  EXPECT_EQ(row_of(pane.screen(), 1), "é       x");
  pane.type("😀");
  ASSERT_TRUE(pane.shows("\nLeft out '😀' (U+1F600), not in code page 437; F3 shows the ones there are.\n"))
      << pane.screen();
  // A tab near the end of a row fills it no further than column 80, where
  // the cursor stays: one to the left is column 79.
  pane.send(keys{"End"} + repeat("Right", 69) + keys{"Tab", "Left"});
  pane.type("z");
  pane.send({show_status});
  ASSERT_TRUE(pane.shows(at(80, 2))) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved pasted.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "pasted.scr"),
            " \x82 \x82     |\r\n\x82       x" + std::string(69, ' ') + "z\r\n");
}

// A terminal the painter cannot draw on is refused in one line before it is
// taken: the terminal is left as it was, not even on the alternate screen.
TEST_F(paint, a_terminal_that_cannot_move_the_cursor_is_refused_in_one_line) {
  write_file(folder / "form.scr", "  Name:\r\n");
  struct {
    std::string term;
    std::string message;
  } cases[] = {
      {"dumb",
       "panel paint: cannot use this terminal (TERM=dumb cannot move the cursor); run it in one "
       "that can, such as xterm\n"},
      {"no-such-terminal",
       "panel paint: cannot use this terminal (TERM=no-such-terminal names no terminal known "
       "here)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    std::string tag = c.term + ".";
    painter_pane pane(folder.path(), "form", "C.UTF-8",
                      "exec 2>" + tag + "errors; TERM=" + c.term + "; export TERM; ", tag);
    EXPECT_EQ(pane.exit_status(), 1);
    EXPECT_EQ(read_file(folder / (tag + "errors")), c.message);
    EXPECT_EQ(pane.terminal_state(), "0 0");
    EXPECT_EQ(read_file(folder / (tag + "stty.after")), read_file(folder / (tag + "stty.before")));
  }
  EXPECT_EQ(read_file(folder / "form.scr"), "  Name:\r\n");
}

// On the shipped form at 80 by 24 the status line names the field under
// the cursor in either layer as `panel generate --fields=form` names it, a
// name from panel.toml first, with its mask; what the row has no room for
// (the field's place, a long mask's width) shows on a larger terminal.
TEST_F(paint, the_field_under_the_cursor_is_named_with_its_mask_as_the_form_code_names_it) {
  fs::copy_file(examples / "form.scr", folder / "form.scr");
  fs::copy_file(examples / "form.ent", folder / "form.ent");
  write_file(folder / "panel.toml", "[screen.\"form\".fields]\n\"21,12\" = \"notes\"\n");
  const std::string show_status = tmux_key(::paint::mode::edit, ::paint::action::show_status);
  painter_pane pane(folder.path(), "form", pane_size{80, 24});
  ASSERT_TRUE(pane.shows("(1,1)   rows 1-24  screen")) << pane.screen();
  auto status_row = [&] { return row_of(pane.screen(), 23); };
  pane.send(repeat("Down", 3) + repeat("Right", 20) + keys{show_status});
  ASSERT_TRUE(pane.shows("(21,4)  rows 1-24")) << pane.screen();
  EXPECT_EQ(status_row(), "(21,4)  rows 1-24  screen  overwrite  saved     field customer_no, mask 999999");
  pane.send(repeat("Right", 5) + keys{show_status});
  ASSERT_TRUE(pane.shows("(26,4)  rows 1-24  screen  overwrite  saved     field customer_no, mask 999999"))
      << pane.screen();
  pane.send({"Right", show_status});
  ASSERT_TRUE(pane.shows("(27,4)  rows 1-24")) << pane.screen();
  EXPECT_EQ(status_row().find("  field "), std::string::npos) << status_row();
  pane.send(repeat("Right", 25) + keys{"F4", show_status});
  ASSERT_TRUE(pane.shows("(52,4)  rows 1-24")) << pane.screen();
  EXPECT_EQ(status_row(), "(52,4)  rows 1-24  fields  overwrite  saved     field date, mask 99/99/99");
  // The project's name, and the start of a long mask.
  pane.send(repeat("Down", 8) + repeat("Left", 31) + keys{show_status});
  ASSERT_TRUE(pane.shows("(21,12) rows 1-24")) << pane.screen();
  EXPECT_EQ(status_row(), "(21,12) rows 1-24  fields  overwrite  field notes, mask ________..., 50 wide");
  pane.resize(80, 27);
  ASSERT_TRUE(pane.shows("(21,12) fields  overwrite  saved     field notes, mask ________..., 50 wide\n"))
      << pane.screen();
  pane.send(keys{"Up"} + repeat("Right", 32));
  ASSERT_TRUE(pane.shows("(53,11) fields  overwrite  saved     field terms, mask 999, at (52,11)\n"))
      << row_of(pane.screen(), 25);
  pane.send({"C-q"});
  EXPECT_EQ(pane.exit_status(), 0);
}

// The cells that findings are about are bold and underlined until Ctrl-T
// hides the marks; and F8 takes the cursor to a finding, scrolling an 80
// by 24 terminal to show it.
TEST_F(paint, the_cells_with_findings_are_marked_and_f8_goes_to_them) {
  std::string screen = "\r\n  Name:\r\n";
  for (int row = 3; row < 25; ++row) screen += "\r\n";
  write_file(folder / "q.scr", screen + "  Customer's\r\n");
  write_file(folder / "q.ent", "\r\n  Name: ______\r\n");
  painter_pane pane(folder.path(), "q", pane_size{80, 24});
  ASSERT_TRUE(pane.shows("(1,1)   rows 1-24  screen")) << pane.screen();
  // The finding is on row 25, out of sight until F8 goes there.
  pane.send({"F8"});
  ASSERT_TRUE(pane.shows("q.scr:25:11: warning:")) << pane.screen();
  pane.send({"Enter"});
  // The finding's text shows over the top row, the cursor being on the
  // bottom one, until the next key.
  ASSERT_TRUE(pane.shows("\n  Customer's\n")) << pane.screen();
  EXPECT_NE(row_of(pane.screen(), 0).find("'"), std::string::npos) << pane.screen();
  pane.send({tmux_key(::paint::mode::edit, ::paint::action::show_status)});
  ASSERT_TRUE(pane.shows("(11,25) rows 2-25  screen")) << pane.screen();
  auto quote_is_marked = [&] {
    return row_of(pane.screen_with_attributes(), 23).find("\x1b[1;4m'") != std::string::npos;
  };
  EXPECT_TRUE(wait_until(quote_is_marked)) << row_of(pane.screen_with_attributes(), 23);
  pane.send({"C-t"});
  ASSERT_TRUE(pane.shows("The cells that have findings are not marked.")) << pane.screen();
  EXPECT_EQ(row_of(pane.screen_with_attributes(), 23).find("[1;4m"), std::string::npos);
  pane.send({"C-t"});
  ASSERT_TRUE(pane.shows("The cells that have findings are marked.")) << pane.screen();
  EXPECT_TRUE(wait_until(quote_is_marked)) << row_of(pane.screen_with_attributes(), 23);
  // Drawn away, the finding and its mark go.
  pane.type(" ");
  pane.send({tmux_key(::paint::mode::edit, ::paint::action::show_status)});
  ASSERT_TRUE(pane.shows("(12,25) rows 2-25  screen  overwrite  modified  0 findings"))
      << pane.screen();
  EXPECT_EQ(row_of(pane.screen_with_attributes(), 23).find("[1;4m"), std::string::npos);
}

// A paste that the terminal marks as one (bracketed paste, as tmux's
// paste-buffer -p sends it) types its lines as rows, each from the column
// the paste began at, is one undo step, and takes none of its control
// characters for a key; the rows past row 25 are left out and counted.
TEST_F(paint, a_marked_paste_types_its_lines_as_rows_in_one_undo_step) {
  painter_pane pane(folder.path(), "rows", pane_size{80, 24});
  ASSERT_TRUE(pane.shows(at(1, 1))) << pane.screen();
  pane.type("ab");
  pane.send({"Down"});
  // Ctrl-Q among the text quits nothing.
  pane.paste("Name:\tx\nCity:\x11\nZip:");
  ASSERT_TRUE(pane.shows("ab\n  Name: x\n  City:\n  Zip:\n")) << pane.screen();
  EXPECT_EQ(pane.screen().find("Quit"), std::string::npos) << pane.screen();
  pane.send({"C-z"});
  ASSERT_TRUE(pane.shows("ab\n\n\n\n")) << pane.screen();
  pane.send({"C-z"});
  ASSERT_TRUE(wait_until([&] { return pane.screen().find("ab") == std::string::npos; }))
      << pane.screen();
  pane.send({"C-y", "C-y"});
  ASSERT_TRUE(pane.shows("ab\n  Name: x\n  City:\n  Zip:\n")) << pane.screen();
  pane.send(go_to(1, 24));
  pane.paste("y\nz\nleft\nout");
  ASSERT_TRUE(pane.shows("Left out the 2 rows of the paste past row 25.")) << pane.screen();
  pane.send({"C-s"});
  ASSERT_TRUE(pane.shows("Saved rows.scr.")) << pane.screen();
  EXPECT_EQ(read_file(folder / "rows.scr"),
            dos_file(std::vector<std::string>{"ab", "  Name: x", "  City:", "  Zip:"}) +
                dos_file(std::vector<std::string>(19, "")) + "y\r\nz\r\n");
}

}  // namespace
