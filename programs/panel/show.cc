// panel show NAME: the screen as the generators read it, its data fields,
// and what panel check finds.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "inspect/picture.h"
#include "layout/data_fields.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
#include "programs/panel/inspect_files.h"

namespace panel {

namespace {

struct show_settings {
  std::string name;
  std::string color = "auto";
  inspect::check_options checks;
};

// Color on a terminal unless NO_COLOR asks for none; --color decides first.
bool use_color(const std::string& choice) {
  if (choice != "auto") return choice == "always";
  const char* no_color = std::getenv("NO_COLOR");
  return standard_output_is_terminal() && (no_color == nullptr || *no_color == '\0');
}

std::string show_text(const layout_pair& layout, const show_settings& settings) {
  bool color = use_color(settings.color);
  layout_grid fields;
  if (layout.entry) {
    fields = layout.entry->grid;
    isolate_fields(fields, layout.screen.grid);
  }
  const layout_grid* marked = layout.entry ? &fields : nullptr;
  std::string text = layout.screen.name + "\n" + inspect::draw_picture(layout.screen.grid, marked, color);
  if (layout.entry) {
    text += "\ndata fields (" + layout.entry->name + ")\n" +
            inspect::draw_picture(fields, nullptr, false) + inspect::field_list(fields);
  }
  std::string findings = findings_text(check_layout(layout, settings.checks));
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
  declare_check_options(app, settings->checks);
  app.footer(
      "After the pictures come the findings of panel check. Exit status: 0 when the pictures "
      "were shown, 2 for a usage error or a screen file that cannot be opened.");
  return [settings]() {
    std::string error;
    std::unique_ptr<layout_pair> layout = read_layout(settings->name, error);
    if (!layout) {
      std::cerr << "panel show: " << error << "\n";
      return exit_usage;
    }
    return write_output(show_text(*layout, *settings), "show") ? exit_ok : exit_usage;
  };
}

}  // namespace panel
