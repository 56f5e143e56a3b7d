// panel check NAME...: one line per finding, as compilers write them.
#include <memory>
#include <string>
#include <vector>

#include "programs/panel/command.h"
#include "programs/panel/drawing_files.h"

namespace panel {

namespace {

struct check_settings {
  std::vector<std::string> names;
  inspect::check_options checks;
};

}  // namespace

command_runner declare_check(CLI::App& app) {
  auto settings = std::make_shared<check_settings>();
  app.add_option("NAME", settings->names,
                 "the drawings: NAME.scr, and NAME.ent when it exists, for each NAME")
      ->required();
  declare_check_options(app, settings->checks);
  app.footer(
      "Exit status: 0 when no warning was found (notes do not count), 1 when one was (an entry "
      "file that cannot be read is one), 2 for a "
      "usage error or a screen file that cannot be opened." +
      drawing_files_help());
  return [settings]() {
    int status = exit_ok;
    for (const std::string& name : settings->names) {
      int failed;
      std::unique_ptr<opened_drawing> drawing = open_drawing(screen_files_for(name), {}, failed);
      if (!drawing) {
        status = failed;
        continue;
      }
      std::vector<inspect::finding> findings = check_drawing(*drawing, settings->checks);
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
