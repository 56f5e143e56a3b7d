// The table of panel's commands: one row each.
#include "programs/panel/command.h"

namespace panel {

command_runner declare_generate(CLI::App& app);
command_runner declare_help(CLI::App& app);
command_runner declare_paint(CLI::App& app);
command_runner declare_run(CLI::App& app);

namespace {

const command table[] = {
    {"generate", "write Pascal or C that paints the screen exactly as drawn", declare_generate},
    {"help", "show the help of panel or of one of its commands", declare_help},
    {"run", "run a DOS program on a terminal of its own, its code page 437 shown in UTF-8",
     declare_run},
    {"paint", "draw the screen and mark its fields in the terminal", declare_paint},
};

}  // namespace

std::span<const command> commands() { return table; }

}  // namespace panel
