// The table of panel's commands: one row each.
#include "programs/panel/command.h"

namespace panel {

command_runner declare_check(CLI::App& app);
command_runner declare_convert(CLI::App& app);
command_runner declare_generate(CLI::App& app);
command_runner declare_help(CLI::App& app);
#ifdef PANEL_HELPER_NAME
// This panel leaves them to its helper program (dispatch.cc), which has
// their code and the libraries it needs.
constexpr command_runner (*declare_paint)(CLI::App&) = nullptr;
constexpr command_runner (*declare_run)(CLI::App&) = nullptr;
#else
#ifndef _WIN32
command_runner declare_paint(CLI::App& app);
#endif
#ifdef PANEL_PTY_RUN
command_runner declare_run(CLI::App& app);
#endif
#endif
command_runner declare_runtime(CLI::App& app);
command_runner declare_show(CLI::App& app);

namespace {

const command table[] = {
    {"show", "draw the screen and its data fields as the generators read them", declare_show},
    {"check", "tell what will go wrong when the generators turn a drawing into code",
     declare_check},
    {"generate", "write Pascal or C that paints the screen exactly as drawn", declare_generate},
    {"runtime", "write the C or Pascal form runtime, whose fields take what their masks allow",
     declare_runtime},
    {"convert", "turn drawings from UTF-8 into code page 437 or back, in place", declare_convert},
// The commands that drive a POSIX terminal have no row in the Windows build;
// each is also named in posix_terminal_table. run also needs a pty, which
// the build may not have found (cmake/pty_support.cmake).
#ifdef PANEL_PTY_RUN
    {"run", "run a DOS program on a terminal of its own, its code page 437 shown in UTF-8",
     declare_run},
#endif
#ifndef _WIN32
    {"paint", "draw the screen and mark its fields in the terminal", declare_paint},
#endif
    {"help", "show the help of panel or of one of its commands", declare_help},
};

const char* const posix_terminal_table[] = {"run", "paint"};

}  // namespace

std::span<const command> commands() { return table; }

std::span<const char* const> posix_terminal_commands() { return posix_terminal_table; }

}  // namespace panel
