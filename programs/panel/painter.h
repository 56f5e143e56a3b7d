// The painter of `panel paint`: its loop over the keys, what each action
// does to the document, and the lists and questions it shows.
#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "inspect/checks.h"
#include "paint/document.h"
#include "paint/keys.h"
#include "paint/view.h"
#include "programs/panel/paint_files.h"
#include "programs/panel/paint_recovery.h"
#include "programs/panel/project_file.h"

namespace panel {

// The signal that asked the painter to end, or 0; set by the program's
// handler and read while the painter waits for a key.
extern volatile std::sig_atomic_t painter_stop_signal;
// Set by the program's handlers when the painter is asked to stop (it gives
// the terminal back, stops, and takes it again) and when it is continued (it
// takes the terminal again and redraws), and read while it waits for a key.
extern volatile std::sig_atomic_t painter_suspend_asked;
extern volatile std::sig_atomic_t painter_continued;

class painter {
 public:
  // `screen` says what F9 writes, and so which checks count.
  painter(painted_files& files, const screen_settings& screen, paint::terminal_view& view);

  // Before run(): the recovery files found for the drawing, which run()
  // first offers to load; `unreadable` tells why ones that are there were
  // not, for the status line.
  void offer_recovery(std::optional<recovery_files> found, const std::string& unreadable);

  // Runs until the user quits, or a signal sets painter_stop_signal;
  // returns the exit status. Ended by SIGHUP or SIGTERM with unsaved
  // changes, it keeps them in the recovery files first.
  int run();

  // What the program says once the terminal is back: where the unsaved
  // changes were kept, or why they could not be; "" for nothing.
  const std::string& ending_note() const { return ending_note_; }

 private:
  std::optional<paint::rectangle> marked() const {
    if (!anchor_) return std::nullopt;
    return paint::rectangle::spanning(*anchor_, doc_.cursor());
  }
  void show() {
    state_.findings = static_cast<int>(findings().size());
    state_.encoding = encoding_label(files_, doc_);
    state_.new_file = !files_.screen_file.present;
    state_.finding_cells = finding_marks_ ? finding_cells() : std::vector<paint::cell_position>{};
    view_.show(doc_, marked(), state_);
  }
  // The next input, with the terminal redrawn by `redraw` while waiting.
  template <typename drawing>
  paint::input wait(drawing redraw);
  paint::input wait_here();
  bool ask(const std::string& question, const std::vector<std::string>* list = nullptr);
  const std::vector<inspect::finding>& findings();
  // The cells of the screen that the findings are about.
  std::vector<paint::cell_position> finding_cells();
  void show_findings();
  std::optional<unsigned char> choose_glyph();
  void show_keys();
  paint::action ask_about_disk(const std::string& what);
  // Saves, asking first where that is needed; whether the document was saved.
  bool save() { return save_to(files_); }
  // Saves the document as `files`, asking as save() does.
  bool save_to(painted_files& files);
  // Asks for a name, saves there and goes on with those files.
  void save_as();
  // The name typed after `prompt`, or nothing when called off.
  std::optional<std::string> ask_name(const std::string& prompt);
  void recover(const recovery_files& found);
  void reload();
  // Saves when needed, writes the screen's outputs and says how it went.
  void generate();
  void act(paint::action what);
  void arrow(paint::direction way);
  bool need_rectangle();
  // Types what was typed or pasted: letters and marks composed, a tab as
  // blanks to the next tab stop, each line after a line break on the next
  // row from the column the first began at, and what code page 437 has no
  // form for left out and counted in one message.
  void type(std::u32string_view text);
  // Says why a character was not placed, with the bell where it was refused.
  void place(paint::typing outcome);

  painted_files& files_;
  screen_settings screen_;  // its files change with Save As
  inspect::check_options checks_;  // those that matter for the screen's outputs
  paint::terminal_view& view_;
  paint::document doc_;
  paint::status state_;
  std::optional<paint::cell_position> anchor_;
  paint::clip clipboard_;
  unsigned char palette_choice_ = 1;
  std::vector<inspect::finding> findings_;
  long findings_revision_ = -1;
  bool quit_ = false;
  std::optional<recovery_files> recovery_;
  std::string ending_note_;
  bool finding_marks_ = true;
  // The character typed last and where it went, for a combining mark that
  // comes on its own after it.
  struct typed_cell {
    char32_t character;
    paint::cell_position at;     // where it went
    paint::cell_position after;  // where the cursor went then
    paint::layer in;
    long revision;
  };
  std::optional<typed_cell> last_typed_;
};

}  // namespace panel
