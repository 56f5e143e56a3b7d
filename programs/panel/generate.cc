// panel generate --lang=pascal|c [OPTIONS] NAME: a procedure that paints the
// screen cell for cell as drawn, in code that compiles whatever the drawing
// holds, with the fields as data.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "charset/cp437.h"
#include "emit/dos_text_output.h"
#include "emit/identifier.h"
#include "emit/screen_procedure.h"
#include "inspect/checks.h"
#include "layout/data_fields.h"
#include "programs/file_io.h"
#include "programs/output_file.h"
#include "programs/panel/command.h"
#include "programs/panel/drawing_input.h"
#include "programs/panel/screen_files.h"

namespace panel {

namespace {

struct generate_options {
  std::string name;
  std::string language;
  std::string output;
  std::string identifier;
  std::string fields = "both";
  std::string input = "auto";
  std::string depfile;
  bool ascii = false;
  bool lf = false;
  bool strict = false;
};

constexpr const char* command_name = "panel generate";

void report(std::string_view where, std::string_view severity, std::string_view text) {
  std::cerr << where << ": " << severity << ": " << text << "\n";
}

int fail(std::string_view where, std::string_view text) {
  report(where, "error", text);
  return exit_findings;
}

std::string place(const std::string& file, inspect::file_position at) {
  return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Why `name` cannot name the procedure, or an empty string if it can.
std::string identifier_problem(const std::string& name) {
  identifier_check check = check_identifier(name);
  switch (check.found) {
    case identifier_check::problem::none: return "";
    case identifier_check::problem::empty: return "the name is empty";
    case identifier_check::problem::starts_with_digit:
      return "'" + name + "' starts with a digit, so it is no identifier";
    case identifier_check::problem::bad_character: break;
  }
  // A character beyond ASCII is named whole, not by its first byte.
  std::size_t length = cp437::decode_utf8(std::string_view(name).substr(check.at)).length;
  return "'" + name + "' holds '" + name.substr(check.at, length == 0 ? 1 : length) +
         "', so it is no identifier (only letters, digits and _)";
}

// Only the checks whose findings escaping does not cure: what goes wrong
// however the text is written.
inspect::check_options uncured_only() {
  inspect::check_options options;
  for (const inspect::check_info& check : inspect::all_checks()) {
    if (check.cured_by_escaping) options.ignore.push_back(check.id);
  }
  return options;
}

// Writes the findings, each at its place in the file as saved; returns how
// many are warnings.
int report_findings(const std::vector<inspect::finding>& findings, const drawing_input& screen,
                    const drawing_input& entry) {
  int warnings = 0;
  for (inspect::finding f : findings) {
    const drawing_input& input = f.part == inspect::layout_part::screen ? screen : entry;
    if (f.where) f.where = input.saved_position(*f.where);
    std::cerr << inspect::format_finding(f) << "\n";
    if (f.level == inspect::severity::warning) ++warnings;
  }
  return warnings;
}

// A path as a Make rule names it: blanks, # and $ would split or change it.
std::string make_escaped(std::string_view path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

// The two inputs, open for as long as the run needs them.
struct input_files {
  int screen = -1;
  int entry = -1;  // -1: there is no entry file
  input_files() = default;
  input_files(const input_files&) = delete;
  input_files& operator=(const input_files&) = delete;
  ~input_files() {
    // Nothing read can be lost by a failed close.
    if (screen >= 0) close_file(screen);
    if (entry >= 0) close_file(entry);
  }
};

// Puts `file` in place at `path`; says why and returns false when it fails.
bool commit(output_file& file, const std::string& path) {
  bool in_place = file.how() == output_file::method::in_place;
  if (file.commit()) return true;
  fail(path, in_place ? "could not be written completely, and is left empty"
                      : "could not be written completely; it is as it was");
  return false;
}

// Prepares `file` to replace `path` and writes `bytes` to it; says why and
// returns false when `path` cannot be written. `elsewhere` tells how to
// name another file.
bool stage(output_file& file, const std::string& path, std::string_view bytes, const input_files& inputs,
           std::string_view elsewhere) {
  switch (file.prepare(path.c_str(), {inputs.screen, inputs.entry})) {
    case output_opening::ready:
      if (file.sink().write(bytes.data(), bytes.size())) return true;
      // A write that failed (a full disk or device) makes the commit fail,
      // which leaves the target as it was and says so, before any other
      // output is put in place.
      commit(file, path);
      return false;
    case output_opening::same_as_input:
      fail(path, "is the screen file or the entry file; " + std::string(elsewhere));
      return false;
    case output_opening::cannot_create:
      break;
  }
  fail(path, "cannot be created");
  return false;
}

// Writes the code, and the Make rule when one is asked for, each as a whole
// or not at all.
int write_outputs(const std::string& output, std::string_view code, const std::string& depfile,
                  std::string_view rule, const input_files& inputs) {
  if (output == "-") {
    fd_byte_sink console(standard_output());
    if (console.write(code.data(), code.size())) return exit_ok;
    return fail(command_name, "cannot write the code to standard output");
  }
  output_file code_file;
  output_file rule_file;
  if (!stage(code_file, output, code, inputs, "write the code elsewhere with -o FILE")) return exit_findings;
  if (!depfile.empty() &&
      !stage(rule_file, depfile, rule, inputs, "write the rule elsewhere with --depfile=FILE"))
    return exit_findings;
  if (!commit(code_file, output)) return exit_findings;
  if (!depfile.empty() && !commit(rule_file, depfile)) return exit_findings;
  return exit_ok;
}

// Whether the paths `a` and `b` name one file that writing one would take
// from the other: the same regular file, by any name or link, or the same
// place for a file yet to be made. A device such as /dev/null takes both.
bool same_file(const std::string& a, const std::string& b) {
  file_facts facts_a;
  file_facts facts_b;
  bool a_exists = facts_of_path(a.c_str(), facts_a);
  bool b_exists = facts_of_path(b.c_str(), facts_b);
  if (a_exists || b_exists) return a_exists && b_exists && facts_a.regular && facts_a.same_file_as(facts_b);
  auto place_of = [](const std::string& path) {
    std::string target = follow_links(path);
    std::error_code ignored;
    return std::filesystem::absolute(target.empty() ? path : target, ignored).lexically_normal();
  };
  return place_of(a) == place_of(b);
}

// The Make rule of --depfile: the output depends on the files it was made of.
std::string make_rule(const std::string& output, const screen_files& files, bool has_entry) {
  std::string rule = make_escaped(output) + ": " + make_escaped(files.screen);
  if (has_entry) rule += " " + make_escaped(files.entry);
  return rule + "\n";
}

// Loads the screen file and the entry file, when there is one; says why and
// returns false when a drawing cannot be used.
bool load_inputs(const screen_files& files, const input_files& inputs, input_encoding encoding,
                 drawing_input& screen, drawing_input& entry) {
  fd_byte_source screen_source(inputs.screen);
  if (!load_drawing_input(screen, files.screen, screen_source, encoding)) {
    fail(place(files.screen, screen.error_position), screen.error);
    return false;
  }
  if (inputs.entry < 0) return true;
  fd_byte_source entry_source(inputs.entry);
  if (!load_drawing_input(entry, files.entry, entry_source, encoding)) {
    fail(place(files.entry, entry.error_position), entry.error);
    return false;
  }
  return true;
}

field_forms forms_named(const std::string& name) {
  if (name == "comments") return field_forms::comments;
  if (name == "data") return field_forms::data;
  if (name == "none") return field_forms::none;
  return field_forms::both;
}

input_encoding encoding_named(const std::string& name) {
  if (name == "cp437") return input_encoding::cp437;
  if (name == "utf-8") return input_encoding::utf8;
  return input_encoding::automatic;
}

// The generated source for the loaded drawing.
std::string generate_code(const drawing_input& screen, const drawing_input* entry,
                          const std::string& identifier, const generate_options& options) {
  layout_grid screen_grid = screen.drawing().grid;
  layout_grid entry_grid;
  if (entry != nullptr) {
    entry_grid = entry->drawing().grid;
    isolate_fields(entry_grid, screen_grid);
  }
  string_byte_sink code;
  dos_text_output out(code, options.lf ? line_ends::lf : line_ends::crlf);
  write_screen_source(out, screen_grid, entry ? &entry_grid : nullptr, identifier,
                      options.language == "c" ? panel_c_dialect : panel_pascal_dialect,
                      {forms_named(options.fields),
                       options.ascii ? high_bytes::escaped : high_bytes::as_they_stand});
  out.flush();  // into a string: cannot fail
  return code.text;
}

int generate(const generate_options& options) {
  fail_writes_instead_of_dying();
  screen_files files = screen_files_for(options.name);
  const char* extension = options.language == "c" ? panel_c_dialect.output_extension
                                                  : panel_pascal_dialect.output_extension;
  std::string output = options.output.empty() ? files.stem + extension : options.output;
  if (output == "-" && !options.depfile.empty()) {
    std::cerr << command_name << ": --depfile needs an output file, not standard output; see '"
              << command_name << " --help'\n";
    return exit_usage;
  }
  if (!options.depfile.empty() && same_file(output, options.depfile)) {
    std::cerr << command_name << ": --depfile names the output file itself; see '" << command_name
              << " --help'\n";
    return exit_usage;
  }

  input_files inputs;
  inputs.screen = open_for_reading(files.screen.c_str());
  if (inputs.screen < 0)
    return fail(files.screen, std::string("cannot open the screen file: ") + std::strerror(errno));
  inputs.entry = open_for_reading(files.entry.c_str());
  bool has_entry = inputs.entry >= 0;

  std::string identifier = options.identifier.empty() ? files.base : options.identifier;
  if (std::string problem = identifier_problem(identifier); !problem.empty()) {
    if (!options.identifier.empty()) return fail(command_name, "--name: " + problem);
    return fail(files.screen, problem + "; name the procedure with --name=IDENT");
  }

  drawing_input screen;
  drawing_input entry;
  if (!load_inputs(files, inputs, encoding_named(options.input), screen, entry)) return exit_findings;
  int warnings = report_findings(
      inspect::run_checks(screen.drawing(), has_entry ? &entry.drawing() : nullptr, files.stem,
                          uncured_only()),
      screen, entry);
  if (options.strict && warnings > 0) {
    return fail(command_name, std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                                  ", and --strict makes them errors; nothing was written");
  }
  return write_outputs(output, generate_code(screen, has_entry ? &entry : nullptr, identifier, options),
                       options.depfile, make_rule(output, files, has_entry), inputs);
}

}  // namespace

command_runner declare_generate(CLI::App& app) {
  auto options = std::make_shared<generate_options>();
  app.footer(
      "Writes a Pascal include file or a C header whose procedure paints the screen drawn in NAME.scr\n"
      "cell for cell, with the text escaped, and the fields that NAME.ent marks as comments and as\n"
      "data. Silent on success. Exit status: 0 when the file was written, 1 when it was not, 2 for a\n"
      "usage error.");
  app.add_option("NAME", options->name, "the screen: NAME.scr, and NAME.ent when it exists")
      ->required()
      ->type_name("");
  app.add_option("--lang", options->language, "the language to write")
      ->required()
      ->check(CLI::IsMember({"pascal", "c"}));
  app.add_option("-o,--output", options->output,
                 "write FILE instead of NAME.inc or NAME.h; - for standard output")
      ->type_name("FILE");
  app.add_option("--name", options->identifier,
                 "the identifier the procedure, the fields and the guard are named after "
                 "(default: NAME without its directory)")
      ->type_name("IDENT");
  app.add_option("--fields", options->fields, "the field list as comments, as data, both or neither")
      ->check(CLI::IsMember({"comments", "data", "both", "none"}))
      ->capture_default_str();
  app.add_option("--input", options->input,
                 "how the files are encoded; auto takes UTF-8 for a file that is UTF-8 text")
      ->check(CLI::IsMember({"auto", "cp437", "utf-8"}))
      ->capture_default_str();
  app.add_flag("--ascii", options->ascii, "write the bytes above 0x7F as escapes too: plain ASCII source");
  app.add_flag("--lf", options->lf, "end lines with a bare line feed instead of CR LF");
  app.add_option("--depfile", options->depfile,
                 "also write FILE, a Make rule: the output depends on the screen and entry files")
      ->type_name("FILE");
  app.add_flag("--strict", options->strict, "treat every warning as an error: nothing is written");
  return [options] { return generate(*options); };
}

}  // namespace panel
