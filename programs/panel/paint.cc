// panel paint NAME: draw the screen and mark its fields in the terminal,
// seeing what the generators will see.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "charset/shown_text.h"
#include "paint/keys.h"
#include "paint/view.h"
#include "programs/panel/command.h"
#include "programs/panel/drawing_files.h"
#include "programs/panel/paint_files.h"
#include "programs/panel/paint_recovery.h"
#include "programs/panel/painter.h"
#include "programs/panel/project_file.h"
#include "system/console.h"
#include "system/file_io.h"

namespace panel {

namespace {

using paint::terminal_view;

// The three handlers only set flags, so ordinary code does the work later: paint() reads
// painter_stop_signal once the painter has ended.
void note_signal(int signal) { painter_stop_signal = signal; }
void note_suspend(int) { painter_suspend_asked = 1; }
void note_continue(int) { painter_continued = 1; }

struct paint_settings {
  std::string name;
  std::string input = "auto";
  // The text alone cannot tell a given --input=auto from the default, and a given one must still
  // win over the project's setting.
  bool input_given = false;
  project_options project;
};

int paint(const paint_settings& settings) {
  std::string charset = locale_character_set();
  // Holds the exit status only when a call below returns nothing; it is not read otherwise.
  int failed;
  std::optional<std::vector<screen_settings>> screens =
      screens_to_work_on({settings.name}, settings.project, "panel paint", failed);
  if (!screens) return failed;
  // A reference, so the override below changes the very settings the painter is given.
  screen_settings& screen = screens->front();
  // --input wins over the project's, for reading and for what F9 writes.
  if (settings.input_given) screen.input = settings.input;
  // The files are opened before the terminal is looked at, so an unreadable file is reported as
  // such even when the output is a pipe.
  std::optional<painted_files> files =
      open_painted_files(settings.name, screen.encoding_or(inspect::input_encoding::automatic), failed);
  if (!files) return failed;
  if (!is_terminal(standard_input()) || !is_terminal(standard_output())) {
    std::cerr << "panel paint: needs a terminal on standard input and output\n";
    return exit_failed;
  }
  if (charset != "UTF-8") {
    std::cerr << "panel paint: needs a UTF-8 terminal, but the locale's character set is "
              << cp437::shown_text(charset) << "; set LANG or LC_ALL to a UTF-8 locale such as C.UTF-8\n";
    return exit_failed;
  }
  // Asked before the painter takes the terminal, so a terminal it cannot
  // draw on gets one line and is left as it was.
  if (paint::terminal_fitness fitness = paint::terminal_fitness_of_term();
      fitness != paint::terminal_fitness::fit) {
    const char* term = std::getenv("TERM");
    // TERM may be unset, and a null pointer must not become a std::string.
    std::string named = "TERM=" + cp437::shown_text(term == nullptr ? "" : term);
    // Each reason brings its own closing parenthesis, because the first goes on after it:
    // TERM=dumb gives "(TERM=dumb cannot move the cursor); run it in one that can, such as xterm".
    std::string reason;
    if (fitness == paint::terminal_fitness::cannot_address)
      reason = named + " cannot move the cursor); run it in one that can, such as xterm";
    else if (term == nullptr || *term == '\0')
      reason = "TERM is not set)";
    else
      reason = named + " names no terminal known here)";
    std::cerr << "panel paint: cannot use this terminal (" << reason << "\n";
    return exit_failed;
  }
  fail_writes_instead_of_dying();
  // The handlers are in place before the view exists, so a signal that comes while the painter
  // runs sets a flag and the block below can still be left in order.
  note_interruptions(note_signal);
  note_stops(note_suspend, note_continue);
  std::string unreadable;
  std::optional<recovery_files> recovery = find_recovery(*files, unreadable);
  int status = exit_ok;
  // Declared outside the block, as it is printed after the session and the view are gone.
  std::string note;
  {
    // The block bounds the view's life. The session uses the view, so it is declared after it and
    // destroyed before it.
    terminal_view view;
    if (!view.ready()) {
      std::cerr << "panel paint: cannot use this terminal (TERM is not known)\n";
      return exit_failed;
    }
    painter session(*files, screen, view);
    session.offer_recovery(std::move(recovery), unreadable);
    status = session.run();
    note = session.ending_note();
  }
  // Said where the terminal shows it, when there is one still.
  if (!note.empty()) std::cerr << "panel paint: " << cp437::shown_text(note) << "\n";
  // Comes after the note is printed, since the process is meant to end here by the signal and not
  // with `status`.
  if (painter_stop_signal != 0) {
    // Ended as the signal would have ended it, now that the terminal is back.
    end_as_interrupted(painter_stop_signal);
  }
  return status;
}

}  // namespace

command_runner declare_paint(CLI::App& app) {
  // CLI11 fills these fields while parsing, after this function has returned, so they live on the
  // heap and the returned runner shares their ownership.
  auto settings = std::make_shared<paint_settings>();
  app.add_option("NAME", settings->name, "the screen NAME.scr and its entry file NAME.ent (NAME, or either file)")
      ->required();
  CLI::Option* input = declare_input_option(app, settings->input);
  declare_project_options(app, settings->project);
  app.footer(
      "The drawing is read as panel generate reads it and saved as it was read: a UTF-8\n"
      "file stays UTF-8, with its byte-order mark and line ends, a code page 437 file\n"
      "stays code page 437. The status line tells which.\n" +
      paint::keys_for(paint::mode::edit, paint::action::generate) +
      " saves and writes the outputs the project file names for the screen (without\n"
      "one, what panelpas and panelc write), as panel generate NAME writes them; the\n"
      "findings counted and listed are those that matter for these outputs.\n"
      "Keys: press " + paint::keys_for(paint::mode::edit, paint::action::help) +
      " in the painter, or see panel(1).\n"
      "Exit status: 0 when the painter was quit, 1 when the terminal cannot be used\n"
      "(not a terminal, not UTF-8, unknown, or unable to move the cursor, as with\n"
      "TERM=dumb), 2 for a usage error or a file that cannot be read; ended by a\n"
      "signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, ...), it gives the terminal back\n"
      "first and then ends by that signal. SIGHUP and SIGTERM keep unsaved changes\n"
      "in NAME.scr.save and NAME.ent.save first, which the next panel paint NAME\n"
      "offers to recover." +
      drawing_files_help() + project_help());
  // `input` is a plain pointer to an option that `app` owns, so the runner must not be called once
  // `app` is gone.
  return [settings, input] {
    // The count is known only after parsing, so it is read here: --input=auto gives 1 and counts
    // as given, no option gives 0.
    settings->input_given = input->count() > 0;
    return paint(*settings);
  };
}

}  // namespace panel
