// panel show NAME: the screen as the generators read it, its data fields
// with their names and masks, and what panel check finds.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charset/shown_text.h"
#include "inspect/picture.h"
#include "layout/data_fields.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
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
  std::vector<given_field_name> field_names;  // the screen's, from the project
};

// Color on a terminal unless NO_COLOR asks for none; --color decides first.
bool use_color(const std::string& choice) {
  if (choice != "auto") return choice == "always";
  const char* no_color = std::getenv("NO_COLOR");
  return standard_output_is_terminal() && (no_color == nullptr || *no_color == '\0');
}

std::string show_text(const opened_drawing& drawing, const show_settings& settings) {
  bool color = use_color(settings.color);
  const inspect::layout_file& screen = drawing.screen.drawing();
  const inspect::layout_file* entry = drawing.entry_drawing();
  layout_grid fields;
  if (entry) {
    fields = entry->grid;
    isolate_fields(fields, screen.grid);
  }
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

}  // namespace

command_runner declare_show(CLI::App& app) {
  auto settings = std::make_shared<show_settings>();
  app.add_option("NAME", settings->names,
                 "the drawing: NAME.scr, and NAME.ent when it exists; without one, every screen of "
                 "the project, one after the other");
  app.add_option("--color", settings->color, "highlight fields and control bytes: auto (on a terminal), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}))
      ->default_str("auto");
  CLI::Option* input = declare_input_option(app, settings->input);
  declare_check_options(app, settings->checks);
  declare_project_options(app, settings->project);
  CLI::Option* ignore = app.get_option("--ignore");
  app.footer(
      "The drawing is read as panel generate reads it, so a UTF-8 drawing shows the characters "
      "drawn. After the pictures come the findings of panel check. Exit status: 0 when the pictures "
      "were shown, 2 for a usage error or a screen file that cannot be opened." +
      drawing_files_help() + project_help());
  return [settings, ignore, input]() {
    int status;
    std::optional<std::vector<screen_settings>> screens =
        screens_to_work_on(settings->names, settings->project, "panel show", status);
    if (!screens) return status;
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
      if (!write_output(show_text(*drawing, shown), "show")) return exit_usage;
    }
    return status;
  };
}

}  // namespace panel
