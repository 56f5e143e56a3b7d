#include "programs/panel/drawing_files.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "charset/shown_text.h"
#include "programs/exit_status.h"
#include "programs/panel/diagnostics.h"
#include "system/file_io.h"

namespace panel {

namespace {

// Loads the open file `fd` into `input`; says why, at each character, and
// returns false when its UTF-8 has no code page 437 form.
bool load(inspect::drawing_input& input, const std::string& name, int fd,
          inspect::input_encoding encoding) {
  fd_byte_source source(fd);
  if (inspect::load_drawing_input(input, name, source, encoding)) return true;
  for (const inspect::drawing_input::input_error& error : input.errors)
    report_error(place_in(name, error.where), error.text);
  return false;
}

// Why a file opened as `kind` cannot be read as a drawing; empty when it can.
std::string unreadable_kind(reading_kind kind) {
  if (kind == reading_kind::fifo_without_writer)
    return "no program opened the FIFO for writing within " +
           std::to_string(fifo_writer_wait_seconds) + " seconds";
  if (kind == reading_kind::other) return "it is not a regular file or a FIFO";
  return "";
}

// Opens `name` for reading into `fd`. False, with `reason` set, when it
// cannot be opened, except for a file that does not exist: then `existed` is
// false, and it is no failure when `missing_is_fine`. A device is refused
// only when `only_files`.
bool open_one(const std::string& name, bool missing_is_fine, bool only_files, int& fd,
              bool& existed, std::string& reason) {
  reading_kind kind = reading_kind::file;
  fd = open_for_reading(name.c_str(), kind);
  existed = fd >= 0 || errno != ENOENT;
  if (fd < 0) {
    reason = std::strerror(errno);
    return !existed && missing_is_fine;
  }
  reason = unreadable_kind(only_files || kind != reading_kind::other ? kind : reading_kind::file);
  if (reason.empty()) return true;
  close_file(fd);
  fd = -1;
  return false;
}

}  // namespace

opened_drawing::~opened_drawing() {
  if (screen_fd >= 0) close_file(screen_fd);
  if (entry_fd >= 0) close_file(entry_fd);
}

std::unique_ptr<opened_drawing> open_drawing(const screen_files& names, const open_options& options,
                                             int& status) {
  // Default-initialized, not value-initialized: every member sets itself,
  // and zeroing the whole (four grids and their offset tables) first would
  // cost more than loading them.
  std::unique_ptr<opened_drawing> drawing(new opened_drawing);
  drawing->names = names;
  status = exit_usage;
  std::string reason;
  if (!open_one(names.screen, options.for_editing, false, drawing->screen_fd,
                drawing->screen_existed, reason)) {
    report_error(names.screen, "cannot open the " + std::string(options.screen_role) + ": " + reason);
    return nullptr;
  }
  if (!names.entry.empty() && !open_one(names.entry, true, true, drawing->entry_fd, drawing->entry_existed, reason)) {
    if (options.for_editing) {
      report_error(names.entry, "cannot open the entry file: " + reason);
      return nullptr;
    }
    if (options.unreadable_entry_is_error) {
      status = report_error(names.entry, "cannot read the entry file: " + reason);
      return nullptr;
    }
    report_warning(names.entry, "cannot read the entry file: " + reason + "; going on without it");
    drawing->entry_unread = true;
  }
  status = exit_failed;
  // Named even when not loaded, for a painter's file that does not exist yet.
  drawing->screen.saved.name = names.screen;
  drawing->entry.saved.name = names.entry;
  // Both files are loaded before either fails, so that what is wrong in
  // each is told in one run.
  bool loaded = drawing->screen_fd < 0 ||
                load(drawing->screen, names.screen, drawing->screen_fd, options.encoding);
  if (drawing->entry_fd >= 0)
    loaded = load(drawing->entry, names.entry, drawing->entry_fd, options.encoding) && loaded;
  if (!loaded) return nullptr;
  status = exit_ok;
  return drawing;
}

std::string drawing_files_help() {
  return "\nNAME.scr and NAME.ent may be FIFOs: each is given at most " +
         std::to_string(fifo_writer_wait_seconds) +
         " seconds to get a writer. An entry file that is there but cannot be read is "
         "an error for generate and paint, a warning for check and show.";
}

std::vector<std::string> input_encoding_names() { return {"auto", "cp437", "utf-8"}; }

CLI::Option* declare_input_option(CLI::App& app, std::string& input, CLI::Validator check) {
  return app.add_option("--input", input,
                 "how the files are encoded; auto takes UTF-8 for a file that is UTF-8 text")
      ->check(std::move(check))
      ->capture_default_str();
}

CLI::Option* declare_input_option(CLI::App& app, std::string& input) {
  return declare_input_option(app, input, CLI::IsMember(input_encoding_names()));
}

inspect::input_encoding encoding_named(const std::string& name) {
  if (name == "cp437") return inspect::input_encoding::cp437;
  if (name == "utf-8") return inspect::input_encoding::utf8;
  return inspect::input_encoding::automatic;
}

layout_text_form form_of(const inspect::drawing_input& input) {
  if (!input.from_utf8) return {};
  const std::string& head = input.saved.head;
  std::size_t line_feed = head.find('\n');
  bool bare = line_feed != std::string::npos && (line_feed == 0 || head[line_feed - 1] != '\r');
  return {.utf8 = true,
          .byte_order_mark = head.starts_with("\xEF\xBB\xBF"),
          .ends = bare ? line_ends::lf : line_ends::crlf};
}

std::string name_case_notes(const opened_drawing& drawing) {
  const screen_files& names = drawing.names;
  std::string notes;
  auto note = [&notes](const std::string& file, const std::string& classic, const char* lost) {
    notes += cp437::shown_text(file) + ": note: panelpas and panelc look for " +
             cp437::shown_text(classic) + " and, on a case-sensitive system, do not find this file" +
             lost + "; rename it " + cp437::shown_text(classic) + " for them\n";
  };
  if (drawing.screen_existed && names.screen != names.classic_screen())
    note(names.screen, names.classic_screen(), "");
  if (drawing.has_entry() && names.entry != names.classic_entry())
    note(names.entry, names.classic_entry(), " and write no fields");
  return notes;
}

std::vector<inspect::finding> check_drawing(const opened_drawing& drawing,
                                            const inspect::check_options& options,
                                            std::string_view procedure) {
  inspect::screen_name name = drawing.names.checked_name();
  if (!procedure.empty()) name = {procedure, "", procedure};
  return inspect::run_checks(drawing.screen.drawing(), drawing.entry_drawing(), name, options);
}

void declare_check_options(CLI::App& app, inspect::check_options& options) {
  app.add_option_function<std::string>(
         "--dialect",
         [&options](const std::string& dialect) {
           options.dialect = dialect == "pascal" ? inspect::dialect_choice::pascal
                             : dialect == "c"    ? inspect::dialect_choice::c
                                                 : inspect::dialect_choice::both;
         },
         "run the pascal-* checks, the c-* checks or both (the others always run)")
      ->check(CLI::IsMember({"pascal", "c", "both"}))
      ->default_str("both");
  // One comma-separated list each time, so that the names after it stay
  // drawings; given again, the lists add up.
  app.add_option_function<std::vector<std::string>>(
         "--ignore",
         [&options](const std::vector<std::string>& names) {
           // The validator below has let through only names of checks.
           for (const std::string& name : names) {
             if (std::optional<inspect::check_id> check = inspect::check_named(name))
               options.ignore.push_back(*check);
           }
         },
         "drop these checks, by name")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->delimiter(',')
      ->check(CLI::Validator(
          [](std::string& name) {
            return inspect::check_named(name) ? std::string()
                                              : "'" + name + "' is not the name of a check";
          },
          "", "check name"))
      ->type_name("CHECK,...");
}

std::string findings_text(const std::vector<inspect::finding>& findings) {
  std::string text;
  for (const inspect::finding& f : findings) text += inspect::format_finding(f) + "\n";
  return text;
}

bool write_output(std::string_view text, std::string_view command) {
  fd_byte_sink out(standard_output());
  if (out.write(text.data(), text.size())) return true;
  report_error("panel " + std::string(command), std::string("cannot write standard output: ") +
                                                  std::strerror(errno));
  return false;
}

}  // namespace panel
