// panel help [COMMAND]: the same text as `panel --help` or `panel COMMAND --help`.
#include <iostream>
#include <memory>
#include <string>

#include "charset/shown_text.h"
#include "programs/panel/command.h"

namespace panel {

// Declares the help subcommand's argument and footer, and returns a runner that prints the help of
// the whole program or of the one command named.
command_runner declare_help(CLI::App& app) {
  // Parsing fills this string after the function has returned, so the option's target lives on
  // through the runner's copy of the pointer.
  auto topic = std::make_shared<std::string>();
  app.add_option("COMMAND", *topic, "the command to show the help of");
  app.footer(
      "Exit status: 0 when the help was shown, 1 when it could not be written, 2 when COMMAND is "
      "not a panel command.");
  return [&app, topic]() {
    CLI::App* panel = app.get_parent();
    if (topic->empty()) {
      // panel->help() would hand over to the subcommand just parsed, which is help itself.
      return show_text(panel->get_formatter()->make_help(panel, "panel", CLI::AppFormatMode::Normal),
                       "help");
    }
    // The empty filter yields every declared subcommand; without an argument only the parsed ones
    // come back.
    for (CLI::App* sub : panel->get_subcommands({})) {
      if (sub->get_name() == *topic) {
        return show_text(sub->help("panel"), "help");
      }
    }
    std::cerr << "panel help: '" << cp437::shown_text(*topic) << "' is not a panel command; see 'panel --help'\n";
    return exit_usage;
  };
}

}  // namespace panel
