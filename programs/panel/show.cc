// panel show NAME: the screen as the generators read it, its data fields
// with their names and masks, and what panel check finds; or, by --format,
// FILE's rows as text for a diff, or the screen as an SVG picture or an HTML
// page for a document.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charset/shown_text.h"
#include "inspect/picture.h"
#include "inspect/picture_formats.h"
#include "layout/data_fields.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
#include "programs/panel/diagnostics.h"
#include "programs/panel/drawing_files.h"
#include "programs/panel/project_file.h"

namespace panel {

namespace {

struct show_settings {
  std::vector<std::string> names;
  project_options project;
  std::string color = "auto";
  std::string input = "auto";
  inspect::check_options checks;
  std::string format = "terminal";
  bool no_fields = false;
  bool light = false;
  std::vector<given_field_name> field_names;  // the screen's, from the project
};

constexpr const char* command_name = "panel show";

// Color on a terminal unless NO_COLOR asks for none; --color decides first.
bool use_color(const std::string& choice) {
  if (choice != "auto") return choice == "always";
  const char* no_color = std::getenv("NO_COLOR");
  return standard_output_is_terminal() && (no_color == nullptr || *no_color == '\0');
}

// The entry file's marks that are data fields, as the generators take them;
// a blank grid without an entry file.
layout_grid data_field_marks(const opened_drawing& drawing) {
  layout_grid fields;
  if (const inspect::layout_file* entry = drawing.entry_drawing()) {
    fields = entry->grid;
    isolate_fields(fields, drawing.screen.drawing().grid);
  }
  return fields;
}

std::string show_text(const opened_drawing& drawing, const show_settings& settings) {
  bool color = use_color(settings.color);
  const inspect::layout_file& screen = drawing.screen.drawing();
  const inspect::layout_file* entry = drawing.entry_drawing();
  layout_grid fields = data_field_marks(drawing);
  const layout_grid* marked = entry ? &fields : nullptr;
  std::string text = cp437::shown_text(screen.name) + "\n" + inspect::draw_picture(screen.grid, marked, color);
  if (entry) {
    text += "\ndata fields (" + cp437::shown_text(entry->name) + ")\n" +
            inspect::draw_picture(fields, nullptr, false) +
            inspect::field_list(form_fields(screen.grid, fields, settings.field_names));
  }
  std::string findings = name_case_notes(drawing) + findings_text(check_drawing(drawing, settings.checks));
  if (!findings.empty()) text += "\n" + findings;
  return text;
}

// --format=svg or html: the picture alone, fields marked unless --no-fields.
std::string picture_document(const opened_drawing& drawing, const show_settings& settings) {
  const inspect::layout_file& screen = drawing.screen.drawing();
  layout_grid fields = data_field_marks(drawing);
  const layout_grid* marked = drawing.entry_drawing() && !settings.no_fields ? &fields : nullptr;
  std::string title = cp437::shown_text(screen.name);
  inspect::picture_look look{.light = settings.light};
  return settings.format == "svg" ? inspect::svg_picture(screen.grid, marked, title, look)
                                  : inspect::html_picture(screen.grid, marked, title, look);
}

// --format=text: FILE alone, exactly as named and whatever its extension,
// as git hands its textconv program the file itself or a copy of it
// (/tmp/git-blob-XXXXXX/form.scr; older git: /tmp/XXXXXX_form.scr). A
// screen file and an entry file load alike, so which one FILE is changes
// only what messages call it.
int show_rows(const std::vector<std::string>& names, inspect::input_encoding encoding) {
  if (names.size() != 1)
    return report_usage_error(command_name,
                              "--format=text reads one file, not " + std::to_string(names.size()));
  screen_files alone;
  alone.stem = alone.screen = names.front();
  open_options options{.encoding = encoding,
                       .screen_role = names_entry_file(alone.screen) ? "entry file" : "screen file"};
  int status;
  std::unique_ptr<opened_drawing> drawing = open_drawing(alone, options, status);
  if (!drawing) return status;
  std::string rows = inspect::rows_text(drawing->screen.drawing().grid);
  return write_output(rows, "show") ? exit_ok : exit_usage;
}

}  // namespace

command_runner declare_show(CLI::App& app) {
  auto settings = std::make_shared<show_settings>();
  app.add_option("NAME", settings->names,
                 "the drawing: NAME.scr, and NAME.ent when it exists; without one, every screen of "
                 "the project, one after the other; with --format=text, the one file to print, as "
                 "named");
  app.add_option("--color", settings->color, "highlight fields and control bytes: auto (on a terminal), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}))
      ->default_str("auto");
  app.add_option("--format", settings->format,
                 "terminal: the pictures, the field list and the findings; text: FILE's rows alone, "
                 "for git diff; svg or html: the screen's picture for a document")
      ->check(CLI::IsMember({"terminal", "text", "svg", "html"}))
      ->default_str("terminal");
  CLI::Option* no_fields =
      app.add_flag("--no-fields", settings->no_fields,
                   "leave the data fields out of an svg or html picture");
  CLI::Option* light =
      app.add_flag("--light", settings->light, "draw an svg or html picture dark on a light ground");
  CLI::Option* input = declare_input_option(app, settings->input);
  declare_check_options(app, settings->checks);
  declare_project_options(app, settings->project);
  CLI::Option* ignore = app.get_option("--ignore");
  app.footer(
      "The drawing is read as panel generate reads it, so a UTF-8 drawing shows the characters "
      "drawn. After the pictures come the findings of panel check. Exit status: 0 when the pictures "
      "were shown, 2 for a usage error or a screen file that cannot be opened. --format=text "
      "prints the rows of the one FILE named, screen or entry file, as the loader reads them, "
      "in UTF-8 and without trailing blanks; svg and html draw one screen, as a DOS screen "
      "shows it, its fields highlighted when the entry file exists." +
      drawing_files_help() + project_help());
  return [settings, ignore, input, no_fields, light]() {
    bool document = settings->format == "svg" || settings->format == "html";
    if (!document && (no_fields->count() > 0 || light->count() > 0))
      return report_usage_error(command_name, "--no-fields and --light go with --format=svg or html");
    if (settings->format == "text")
      return show_rows(settings->names, input->count() > 0 ? encoding_named(settings->input)
                                                           : inspect::input_encoding::automatic);
    int status;
    std::optional<std::vector<screen_settings>> screens =
        screens_to_work_on(settings->names, settings->project, "panel show", status);
    if (!screens) return status;
    if (document && screens->size() != 1)
      return report_usage_error(command_name, "--format=" + settings->format +
                                                  " draws one screen, not " +
                                                  std::to_string(screens->size()) +
                                                  "; name the one to draw");
    status = exit_ok;
    for (const screen_settings& screen : *screens) {
      int failed;
      // The command line's --input, else the project's, else auto: as generate reads it.
      inspect::input_encoding encoding = input->count() > 0
                                             ? encoding_named(settings->input)
                                             : screen.encoding_or(inspect::input_encoding::automatic);
      std::unique_ptr<opened_drawing> drawing = open_drawing(screen.files, {.encoding = encoding}, failed);
      if (!drawing) {
        status = std::max(status, failed);
        continue;
      }
      show_settings shown = *settings;
      if (ignore->count() == 0 && screen.ignore) shown.checks.ignore = *screen.ignore;
      for (const field_name_setting& setting : screen.field_names) shown.field_names.push_back(setting.field);
      std::string text = document ? picture_document(*drawing, shown) : show_text(*drawing, shown);
      if (!write_output(text, "show")) return exit_usage;
    }
    return status;
  };
}

}  // namespace panel
