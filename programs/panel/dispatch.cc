#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "charset/shown_text.h"
#include "system/file_io.h"
#include "system/paths.h"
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

// Whether one of the arguments is `name`.
bool names_an_argument(int argc, const char* const argv[], std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == name) return true;
  }
  return false;
}

#ifdef PANEL_HELPER_NAME
// Runs the helper program in panel's place, with the same command line: it
// holds `command` (a command that drives a terminal) and the libraries of
// the painter and the pty, which no other command then loads. It is looked
// for where it is installed (PANEL_HELPER_FOLDER, from panel's folder), then
// in panel's own folder, as in the build. Returns only when it cannot run.
int run_helper(std::string_view command, const char* const argv[]) {
  std::string self(own_program_path().view());
  std::string folder(folder_of(self.empty() ? std::string_view(argv[0]) : std::string_view(self)));
  std::string installed = folder + PANEL_HELPER_FOLDER "/" PANEL_HELPER_NAME;
  become_program(installed.c_str(), argv);
  int installed_error = errno;
  std::string beside = folder + PANEL_HELPER_NAME;
  become_program(beside.c_str(), argv);
  // Found nowhere, it is the installed one that is missing.
  bool found_beside = errno != ENOENT;
  int error = found_beside ? errno : installed_error;
  std::string shown = cp437::shown_text(found_beside ? beside : installed);
  return report_error("panel", "cannot run " + shown + ", which runs 'panel " + std::string(command) +
                                   "': " + std::strerror(error));
}
#endif

}  // namespace

int show_text(std::string_view text, std::string_view what) {
  fd_byte_sink out(standard_output());
  if (out.write(text.data(), text.size())) return exit_ok;
  return report_error("panel", "cannot write the " + std::string(what) +
                                   " to standard output: " + std::strerror(errno));
}

int panel_main(int argc, const char* const argv[]) {
  // Every command is listed, but only the one named, and the one whose
  // help `panel help` is asked for, declares its options: declaring them
  // all costs more than most runs.
  int at = first_word(argc, argv, 1);
  std::string_view named = at < argc ? argv[at] : "";
  int topic_at = named == "help" ? first_word(argc, argv, at + 1) : argc;
  std::string_view topic = topic_at < argc ? argv[topic_at] : "";
#ifdef PANEL_HELPER_NAME
  // A command of the helper program, or its help, goes there at once.
  for (const command& c : commands()) {
    bool asked = named == c.name || topic == c.name;
    if (c.declare == nullptr && asked) return run_helper(c.name, argv);
  }
#endif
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
  // Once a command is named, the parser is given only the commands whose
  // names stand on the command line: no other could match, and only the
  // list of panel's help (panel --help, panel help) shows the others.
  bool listed = named.empty() || named == "help" || !is_command(named);
  std::vector<command_runner> runners;
  std::vector<CLI::App*> subs;
  for (const command& c : commands()) {
    if (!listed && !names_an_argument(argc, argv, c.name)) continue;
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
