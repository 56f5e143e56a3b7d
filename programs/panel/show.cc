// panel show NAME: the screen as the generators read it, its data fields,
// and what panel check finds.
#include <cstdlib>
#include <memory>
#include <string>

#include "charset/shown_text.h"
#include "inspect/picture.h"
#include "layout/data_fields.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
#include "programs/panel/drawing_files.h"

namespace panel {

namespace {

struct show_settings {
  std::string name;
  std::string color = "auto";
  std::string input = "auto";
  inspect::check_options checks;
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
            inspect::draw_picture(fields, nullptr, false) + inspect::field_list(fields);
  }
  std::string findings = name_case_notes(drawing) + findings_text(check_drawing(drawing, settings.checks));
  if (!findings.empty()) text += "\n" + findings;
  return text;
}

}  // namespace

command_runner declare_show(CLI::App& app) {
  auto settings = std::make_shared<show_settings>();
  app.add_option("NAME", settings->name, "the drawing: NAME.scr, and NAME.ent when it exists")
      ->required();
  app.add_option("--color", settings->color, "highlight fields and control bytes: auto (on a terminal), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}))
      ->default_str("auto");
  declare_input_option(app, settings->input);
  declare_check_options(app, settings->checks);
  app.footer(
      "The drawing is read as panel generate reads it, so a UTF-8 drawing shows the characters "
      "drawn. After the pictures come the findings of panel check. Exit status: 0 when the pictures "
      "were shown, 2 for a usage error or a screen file that cannot be opened." +
      drawing_files_help());
  return [settings]() {
    int status;
    std::unique_ptr<opened_drawing> drawing = open_drawing(
        screen_files_for(settings->name), {.encoding = encoding_named(settings->input)}, status);
    if (!drawing) return status;
    return write_output(show_text(*drawing, *settings), "show") ? exit_ok : exit_usage;
  };
}

}  // namespace panel
