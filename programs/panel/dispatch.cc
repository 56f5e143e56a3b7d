#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "charset/shown_text.h"
#include "system/file_io.h"
#include "programs/panel/command.h"
#include "programs/panel/diagnostics.h"

#ifndef PANEL_VERSION
#error "PANEL_VERSION must be set by the build"
#endif

namespace panel {

namespace {

bool is_command(std::string_view name) {
  for (const command& c : commands()) {
    if (name == c.name) return true;
  }
  return false;
}

// The help of the command that was being parsed, or of panel itself.
std::string hint_for(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands()) {
    return "see 'panel " + sub->get_name() + " --help'";
  }
  return "see 'panel --help'";
}

// What was wrong with the command line, in the words of our own messages.
std::string parse_error_message(const CLI::App& app, const CLI::ParseError& error) {
  // Without a command, the missing command is all the parser reports, even
  // when an option panel does not know stands before it.
  if (app.get_subcommands().empty()) {
    std::vector<std::string> stray = app.remaining();
    if (!stray.empty()) return "'" + stray.front() + "' is not an option of panel";
    return "a command is required";
  }
  std::string message = error.what();
  if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
      std::islower(static_cast<unsigned char>(message[1]))) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  return message;
}

// Where the first argument from argv[first] on that is no option stands,
// argc when none does: the command, as panel's own options (--help,
// --version) take no value.
int first_word(int argc, const char* const argv[], int first) {
  int at = first;
  while (at < argc && argv[at][0] == '-') ++at;
  return at;
}

}  // namespace

int show_text(std::string_view text, std::string_view what) {
  fd_byte_sink out(standard_output());
  if (out.write(text.data(), text.size())) return exit_ok;
  return report_error("panel", "cannot write the " + std::string(what) +
                                   " to standard output: " + std::strerror(errno));
}

int panel_main(int argc, const char* const argv[]) {
  CLI::App app("See, check and turn into code the text-mode screens drawn in NAME.scr and NAME.ent.",
               "panel");
  app.set_version_flag("--version", "panel " PANEL_VERSION, "show the version and stop");
  app.require_subcommand(1);
  app.fallthrough(false);
  std::string footer = "Run 'panel COMMAND --help' for the options of one command.";
  std::string posix_only;
  for (const char* name : posix_terminal_commands())
    posix_only += std::string(posix_only.empty() ? "" : ", ") + name;
  if (!posix_only.empty())
    footer += "\nNeeding a POSIX terminal, and so not in panel for Windows: " + posix_only + ".";
#if !defined(_WIN32) && !defined(PANEL_PTY_RUN)
  // cmake/pty_support.cmake found no pty for run on this system.
  footer += "\nThis panel is built without run: the system it was built on gave it no pty.";
#endif
  app.footer(footer);
  // Every command is listed, but only the one named, and the one whose
  // help `panel help` is asked for, declares its options: declaring them
  // all costs more than most runs.
  int at = first_word(argc, argv, 1);
  std::string_view named = at < argc ? argv[at] : "";
  int topic_at = named == "help" ? first_word(argc, argv, at + 1) : argc;
  std::string_view topic = topic_at < argc ? argv[topic_at] : "";
  std::vector<command_runner> runners;
  std::vector<CLI::App*> subs;
  for (const command& c : commands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.summary);
    bool needed = named == c.name || topic == c.name;
    runners.push_back(needed ? c.declare(*sub) : command_runner());
    subs.push_back(sub);
  }

  // An unknown command is named as such, rather than as a stray argument.
  if (argc >= 2 && argv[1][0] != '-' && !is_command(argv[1])) {
    std::cerr << "panel: '" << cp437::shown_text(argv[1])
              << "' is not a panel command; see 'panel --help'\n";
    return exit_usage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // --help of panel or, once a command is named, of that command.
    return show_text(app.help(), "help");
  } catch (const CLI::CallForVersion& e) {
    return show_text(std::string(e.what()) + "\n", "version");
  } catch (const CLI::Success& e) {
    // Nothing else of CLI11's is declared; should it come, CLI11 prints it.
    return app.exit(e) == 0 ? exit_ok : exit_usage;
  } catch (const CLI::ParseError& e) {
    std::cerr << "panel: " << cp437::shown_text(parse_error_message(app, e)) << "; "
              << hint_for(app) << "\n";
    return exit_usage;
  }
  for (std::size_t i = 0; i < subs.size(); ++i) {
    if (subs[i]->parsed() && runners[i]) return runners[i]();
  }
  return exit_usage;
}

}  // namespace panel
