// panel check NAME...: one line per finding, as compilers write them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "programs/panel/command.h"
#include "programs/panel/drawing_files.h"
#include "programs/panel/project_file.h"

namespace panel {

namespace {

struct check_settings {
  std::vector<std::string> names;
  inspect::check_options checks;
  project_options project;
  std::string judged_for;  // classic, generate, or empty: as the screen's outputs are
  std::string input = "auto";
};

// The outputs the screen is judged for: as --for says (both classic
// generators, or both of panel generate's), else its own.
std::vector<output_kind> judged_outputs(const check_settings& settings, const screen_settings& screen) {
  if (settings.judged_for == "classic") return {output_kind::classic_pascal, output_kind::classic_c};
  if (settings.judged_for == "generate") return {output_kind::pascal, output_kind::c};
  return screen.outputs;
}

// The checks for `outputs`, with the user's dialect and ignore list on top.
inspect::check_options checks_for(const std::vector<output_kind>& outputs, inspect::check_options given) {
  inspect::check_options needed = check_options_for(outputs);
  given.ignore.insert(given.ignore.end(), needed.ignore.begin(), needed.ignore.end());
  return given;
}

}  // namespace

command_runner declare_check(CLI::App& app) {
  auto settings = std::make_shared<check_settings>();
  app.add_option("NAME", settings->names,
                 "the drawings: NAME.scr, and NAME.ent when it exists, for each NAME; without "
                 "one, every screen of the project");
  declare_check_options(app, settings->checks);
  app.add_option("--for", settings->judged_for,
                 "judge the drawings for the classic generators or for panel generate "
                 "(default: for the outputs the project file gives each screen; without one, classic)")
      ->check(CLI::IsMember({"classic", "generate"}));
  CLI::Option* input = declare_input_option(app, settings->input);
  declare_project_options(app, settings->project);
  CLI::Option* ignore = app.get_option("--ignore");
  app.footer(
      "Exit status: 0 when no warning was found (notes do not count), 1 when one was (an entry "
      "file that cannot be read is one), 2 for a "
      "usage error or a screen file that cannot be opened." +
      drawing_files_help() + project_help());
  return [settings, ignore, input]() {
    int status = exit_ok;
    std::optional<std::vector<screen_settings>> screens =
        screens_to_work_on(settings->names, settings->project, "panel check", status);
    if (!screens) return status;
    status = exit_ok;
    for (const screen_settings& screen : *screens) {
      std::vector<output_kind> outputs = judged_outputs(*settings, screen);
      // Read as the outputs read it: the classic generators read bytes, and
      // panel generate --input, else the project's, else auto.
      inspect::input_encoding encoding =
          input->count() > 0 ? encoding_named(settings->input)
                             : screen.encoding_or(inspect::input_encoding::automatic);
      if (std::any_of(outputs.begin(), outputs.end(), is_classic)) encoding = inspect::input_encoding::cp437;
      int failed;
      std::unique_ptr<opened_drawing> drawing = open_drawing(screen.files, {.encoding = encoding}, failed);
      if (!drawing) {
        status = failed;
        continue;
      }
      // The project's ignore list, unless the command line gives one.
      inspect::check_options checks = settings->checks;
      if (ignore->count() == 0 && screen.ignore) checks.ignore = *screen.ignore;
      // A project's outputs are made in the screen's folder, named after its
      // base name or its name key.
      std::string procedure = screen.project_file.empty() ? "" : screen.name.value_or(screen.files.base);
      std::vector<inspect::finding> findings =
          check_drawing(*drawing, checks_for(outputs, checks), procedure);
      // The notes on names count as notes: they fail no check.
      if (!write_output(name_case_notes(*drawing) + findings_text(findings), "check")) return exit_usage;
      // An entry file that could not be read was a warning too.
      bool warned = drawing->entry_unread || inspect::has_warning(findings);
      if (warned && status == exit_ok) status = exit_failed;
    }
    return status;
  };
}

}  // namespace panel
