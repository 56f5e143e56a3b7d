// panel check NAME...: one line per finding, as compilers write them.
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
};

}  // namespace

command_runner declare_check(CLI::App& app) {
  auto settings = std::make_shared<check_settings>();
  app.add_option("NAME", settings->names,
                 "the drawings: NAME.scr, and NAME.ent when it exists, for each NAME; without "
                 "one, every screen of the project");
  declare_check_options(app, settings->checks);
  declare_project_options(app, settings->project);
  CLI::Option* ignore = app.get_option("--ignore");
  app.footer(
      "Exit status: 0 when no warning was found (notes do not count), 1 when one was (an entry "
      "file that cannot be read is one), 2 for a "
      "usage error or a screen file that cannot be opened." +
      drawing_files_help() + project_help());
  return [settings, ignore]() {
    int status = exit_ok;
    std::optional<std::vector<screen_settings>> screens =
        screens_to_work_on(settings->names, settings->project, "panel check", status);
    if (!screens) return status;
    status = exit_ok;
    for (const screen_settings& screen : *screens) {
      int failed;
      std::unique_ptr<opened_drawing> drawing = open_drawing(
          screen.files, {.encoding = screen.encoding_or(inspect::input_encoding::cp437)}, failed);
      if (!drawing) {
        status = failed;
        continue;
      }
      // The project's ignore list, unless the command line gives one.
      inspect::check_options checks = settings->checks;
      if (ignore->count() == 0 && screen.ignore) checks.ignore = *screen.ignore;
      std::vector<inspect::finding> findings = check_drawing(*drawing, checks);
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
