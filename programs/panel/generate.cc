// panel generate --lang=pascal|c [OPTIONS] NAME: a procedure that paints the
// screen cell for cell as drawn, in code that compiles whatever the drawing
// holds, with the fields as data.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "emit/dos_text_output.h"
#include "emit/identifier.h"
#include "emit/make_rule.h"
#include "emit/string_byte_sink.h"
#include "emit/screen_procedure.h"
#include "inspect/checks.h"
#include "layout/data_fields.h"
#include "system/file_io.h"
#include "system/output_file.h"
#include "programs/panel/command.h"
#include "programs/panel/diagnostics.h"
#include "programs/panel/drawing_files.h"
#include "programs/panel/project_file.h"
#include "programs/panel/screen_output.h"
#include "programs/panel/screen_files.h"
#include "programs/generate_screen_source.h"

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
  bool findings = true;  // whether the findings are written: the painter lists its own
  // Where a name from the project file was set, for its errors; "" when
  // the name is --name's.
  std::string identifier_place;
  // The names the project gives fields, for --fields=form.
  std::vector<field_name_setting> field_names;
  project_options project;
  // The options whose values are wrong, as the parser would have told the
  // first of them: all are told before anything runs.
  std::vector<std::string> wrong_values;
};

// Which options the command line gave, so that they win over the project file.
struct given_options {
  bool output, identifier, fields, input, ascii, lf, depfile;
};

constexpr const char* command_name = "panel generate";

// Why `name` cannot name the procedure in `options.language`, or an empty
// string if it can: C takes the Latin letters that gcc and clang take,
// unless --ascii asks for plain ASCII source; Pascal takes ASCII letters.
std::string identifier_problem(const std::string& name, const generate_options& options) {
  bool c = options.language == "c";
  identifier_check check =
      check_identifier(name, c && !options.ascii ? identifier_letters::c_compilers : identifier_letters::ascii);
  switch (check.found) {
    case identifier_check::problem::none: return "";
    case identifier_check::problem::empty: return "the name is empty";
    case identifier_check::problem::starts_with_digit:
      return "'" + name + "' starts with a digit, so it is no identifier";
    case identifier_check::problem::bad_character: break;
  }
  // A character beyond ASCII is named whole, not by its first byte.
  std::size_t length = cp437::decode_utf8(std::string_view(name).substr(check.at)).length;
  std::string held = "'" + name + "' holds '" + name.substr(check.at, length == 0 ? 1 : length) + "'";
  bool latin = is_identifier(name.substr(check.at, length == 0 ? 1 : length), identifier_letters::c_compilers);
  if (latin && c)
    return held + ", and --ascii writes plain ASCII source, whose identifiers hold only ASCII letters, "
                  "digits and _";
  if (latin)
    return held + ", which Free Pascal takes in no identifier (only ASCII letters, digits and _); gcc "
                  "and clang take it in C";
  return held + ", so it is no identifier (only ASCII letters, digits" +
         (c && !options.ascii ? ", _ and " + std::string(c_latin_letters) : std::string(" and _")) + ")";
}

// Why a Pascal compiler rejects what the procedure's name makes, or "".
std::string pascal_problem(const std::string& name, const std::string& fields) {
  bool field_data = fields == "data" || fields == "both" || fields == "form";
  std::string problem = pascal_name_problem(name, panel_pascal_dialect, field_data);
  if (problem.empty() || !field_data) return problem;
  return problem + " (" + std::to_string(longest_pascal_name(panel_pascal_dialect, false)) +
         " with --fields=comments or none, which declare no field data)";
}

// Only the checks whose findings escaping does not cure: what goes wrong
// however the text is written.
inspect::check_options uncured_only() { return check_options_for({output_kind::pascal}); }

// Writes the findings, each at its place in the file as saved; returns how
// many are warnings.
int report_findings(const std::vector<inspect::finding>& findings, const opened_drawing& drawing) {
  int warnings = 0;
  for (inspect::finding f : findings) {
    const inspect::drawing_input& input =
        f.part == inspect::layout_part::screen ? drawing.screen : drawing.entry;
    if (f.where) f.where = input.saved_position(*f.where);
    std::cerr << inspect::format_finding(f) << "\n";
    if (f.level == inspect::severity::warning) ++warnings;
  }
  return warnings;
}

std::string reason(int error_number) { return std::strerror(error_number); }

// Prepares `file` to replace `path` and writes `bytes` to it; says why and
// returns false when `path` cannot be written. `elsewhere` tells how to
// name another file.
bool stage(output_file& file, const std::string& path, std::string_view bytes,
           const opened_drawing& inputs, std::string_view elsewhere) {
  // A file that holds these bytes already keeps its time, so nothing made
  // from it is made again.
  file.leave_alone_when_same();
  output_preparation prepared = file.prepare(path.c_str(), {inputs.screen_fd, inputs.entry_fd});
  switch (prepared.opening) {
    case output_opening::ready:
      if (file.sink().write(bytes.data(), bytes.size())) return true;
      // A write that failed (a full disk or device) makes the commit fail,
      // which leaves the target as it was and says so, before any other
      // output is put in place.
      commit_output(file, path);
      return false;
    case output_opening::same_as_input:
      report_error(path, "is the screen file or the entry file; " + std::string(elsewhere));
      return false;
    case output_opening::cannot_create:
      break;
  }
  report_error(path, "cannot be created: " + reason(prepared.error));
  return false;
}

// Writes the code, and the Make rule when one is asked for, each as a whole
// or not at all. The two are told apart by the files they reach, once both
// are prepared, so that no link or folder name makes one the other. With
// `after_folder`, the rule names a folder that the two may have just been
// put into, changing its time: the code is then given a time after that.
int write_outputs(const std::string& output, std::string_view code, const std::string& depfile,
                  std::string_view rule, const opened_drawing& inputs, bool after_folder) {
  if (output == "-") {
    fd_byte_sink console(standard_output());
    if (console.write(code.data(), code.size())) return exit_ok;
    return report_error(command_name, "cannot write the code to standard output");
  }
  output_file code_file;
  output_file rule_file;
  if (!stage(code_file, output, code, inputs, "write the code elsewhere with -o FILE")) return exit_failed;
  if (!depfile.empty() &&
      !stage(rule_file, depfile, rule, inputs, "write the rule elsewhere with --depfile=FILE"))
    return exit_failed;
  if (!depfile.empty() && rule_file.same_target_as(code_file))
    return report_usage_error(command_name, "--depfile names the output file itself");
  if (!commit_output(code_file, output)) return exit_failed;
  if (!depfile.empty() && !commit_output(rule_file, depfile)) return exit_failed;
  if (after_folder && !mark_modified_now(output.c_str()))
    report_warning(cp437::shown_text(output),
                   "its time could not be set after its folder's, so make and ninja may generate "
                   "it again: " + reason(errno));
  return exit_ok;
}

// The Make rule of --depfile: the output depends on the files it was made
// of, and, while there is no entry file, on the screen's folder, whose time
// changes when one is made there. An entry file that does not exist is not
// named: make would take its empty rule as always remade, and ninja a
// missing prerequisite as always changed, so each would generate on every
// run. Empty, after saying why, when a name cannot stand in a rule.
std::string depfile_rule(const std::string& output, const screen_files& files, bool has_entry) {
  struct named_file {
    const char* what;
    std::string_view name;
    make_role role;
  };
  // Named while there is no entry file; kept here, as `names` only points at it.
  const std::string folder = files.folder.empty() ? "." : files.folder;
  std::vector<named_file> names = {{"output file", output, make_role::target},
                                   {"screen file", files.screen, make_role::prerequisite}};
  if (has_entry)
    names.push_back({"entry file", files.entry, make_role::prerequisite});
  else
    names.push_back({"screen file's folder", folder, make_role::prerequisite});
  std::vector<std::string_view> prerequisites;
  bool named = true;
  std::string said;  // the entry file's name has the screen file's problem
  for (const named_file& file : names) {
    if (std::string problem = make_name_problem(file.name, file.role); !problem.empty()) {
      if (file.role == make_role::target || problem != said)
        report_error(command_name, "--depfile: the " + std::string(file.what) + "'s name " + problem);
      if (file.role == make_role::prerequisite) said = problem;
      named = false;
    }
    if (file.role == make_role::prerequisite) prerequisites.push_back(file.name);
  }
  return named ? make_rule(output, prerequisites) : "";
}

field_forms forms_named(const std::string& name) {
  if (name == "comments") return field_forms::comments;
  if (name == "data") return field_forms::data;
  if (name == "none") return field_forms::none;
  if (name == "form") return field_forms::form;
  return field_forms::both;
}

// Whether every name the project gives a field names the first cell of one;
// says where it does not.
bool names_fit_fields(const opened_drawing& drawing, const std::vector<field_name_setting>& names) {
  layout_grid fields;
  if (const inspect::layout_file* entry = drawing.entry_drawing()) {
    fields = entry->grid;
    isolate_fields(fields, drawing.screen.drawing().grid);
  }
  bool fit = true;
  for (const field_name_setting& setting : names) {
    bool starts = false;
    data_field_finder finder(fields);
    for (data_field field; finder.next(field);)
      starts = starts || (field.column == setting.field.column && field.row == setting.field.row);
    if (!starts) {
      report_error(setting.place, "'fields' names '" + setting.field.name + "' for (" +
                                      std::to_string(setting.field.column) + "," + std::to_string(setting.field.row) +
                                      "), where no data field starts");
      fit = false;
    }
  }
  return fit;
}

// The generated source for the loaded drawing.
std::string generate_code(const opened_drawing& drawing, const std::string& identifier,
                          const generate_options& options) {
  layout_grid screen_grid = drawing.screen.drawing().grid;
  layout_grid entry_grid;
  const inspect::layout_file* entry = drawing.entry_drawing();
  if (entry != nullptr) {
    entry_grid = entry->grid;
    isolate_fields(entry_grid, screen_grid);
  }
  std::vector<given_field_name> names;
  for (const field_name_setting& setting : options.field_names) names.push_back(setting.field);
  string_byte_sink code;
  dos_text_output out(code, options.lf ? line_ends::lf : line_ends::crlf);
  write_panel_generate_file(out, screen_grid, entry ? &entry_grid : nullptr, identifier,
                            options.language == "c" ? panel_c_dialect : panel_pascal_dialect,
                            {forms_named(options.fields),
                             options.ascii ? high_bytes::escaped : high_bytes::as_they_stand, names});
  out.flush();  // into a string: cannot fail
  return code.text;
}

int generate(const generate_options& options) {
  fail_writes_instead_of_dying();
  screen_files files = screen_files_for(options.name);
  const char* extension = options.language == "c" ? panel_c_dialect.output_extension
                                                  : panel_pascal_dialect.output_extension;
  std::string output = options.output.empty() ? files.stem + extension : options.output;
  // Every usage error is told, then the command stops before reading.
  for (const std::string& wrong : options.wrong_values)
    std::cerr << "panel: " << cp437::shown_text(wrong) << "; see '" << command_name << " --help'\n";
  bool misused = !options.wrong_values.empty();
  if (output == "-" && !options.depfile.empty()) {
    report_usage_error(command_name, "--depfile needs an output file, not standard output");
    misused = true;
  }
  if (misused) return exit_usage;

  // What is wrong with the drawing, the name and the rule's names is all
  // told in one run.
  int status;
  std::unique_ptr<opened_drawing> drawing =
      open_drawing(files,
                   {.encoding = encoding_named(options.input), .unreadable_entry_is_error = true},
                   status);
  // Without a screen file there is nothing more to judge.
  if (!drawing && status == exit_usage) return status;
  bool failed = !drawing;

  std::string identifier = options.identifier.empty() ? files.base : options.identifier;
  std::string problem = identifier_problem(identifier, options);
  if (problem.empty() && options.language == "pascal")
    problem = pascal_problem(identifier, options.fields);
  if (!problem.empty()) {
    if (!options.identifier_place.empty())
      report_error(options.identifier_place, "name: " + problem);
    else if (!options.identifier.empty())
      report_error(command_name, "--name: " + problem);
    else
      report_error(files.screen, problem + "; name the procedure with --name=IDENT");
    failed = true;
  }

  if (drawing && options.fields == "form" && !names_fit_fields(*drawing, options.field_names)) failed = true;

  std::string rule;
  if (!options.depfile.empty()) {
    rule = depfile_rule(output, files, drawing && drawing->has_entry());
    failed = failed || rule.empty();
  }
  if (!drawing) return status;
  if (failed) return exit_failed;

  int warnings = options.findings
                     ? report_findings(check_drawing(*drawing, uncured_only(), identifier), *drawing)
                     : 0;
  if (options.strict && warnings > 0) {
    return report_error(command_name, std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                                  ", and --strict makes them errors; nothing was written");
  }
  return write_outputs(output, generate_code(*drawing, identifier, options), options.depfile, rule,
                       *drawing, !options.depfile.empty() && !drawing->has_entry());
}

// Writes the classic output `kind` of the screen as panelpas or panelc
// would, and its Make rule when `depfile` is not empty.
int generate_classic(const screen_settings& screen, output_kind kind, const std::string& depfile) {
  const screen_files& files = screen.files;
  const output_dialect& dialect = kind == output_kind::classic_pascal ? pascal_dialect : c_dialect;
  std::string procedure = screen.name.value_or(files.base);
  generation_result result = generate_from_files(
      files.stem, dialect, {.procedure = procedure, .leave_same = true});
  switch (result.outcome) {
    case generation_outcome::written: break;
    case generation_outcome::cannot_open: return report_error(result.file, "cannot open the screen file");
    case generation_outcome::cannot_create: return report_error(result.file, "cannot be created");
    case generation_outcome::cannot_write:
      return report_error(result.file, "could not be written completely; it is as it was");
  }
  if (result.in_place)
    std::cerr << cp437::shown_text(result.file) << ": note: written in place, as its folder takes no new file\n";
  if (depfile.empty()) return exit_ok;
  int status;
  std::unique_ptr<opened_drawing> drawing =
      open_drawing(files, {.unreadable_entry_is_error = true}, status);
  if (!drawing) return status;
  std::string rule = depfile_rule(result.file, files, drawing->has_entry());
  if (rule.empty()) return exit_failed;
  output_file rule_file;
  if (!stage(rule_file, depfile, rule, *drawing, "name another file with the depfile key")) return exit_failed;
  return commit_output(rule_file, depfile) ? exit_ok : exit_failed;
}

// The command line's options, and for each that it does not give, the
// screen's setting.
generate_options options_for(const generate_options& given, const given_options& from_command_line,
                             const screen_settings& screen, output_kind kind) {
  generate_options options = given;
  options.name = screen.files.stem;
  options.language = kind == output_kind::c ? "c" : "pascal";
  if (!from_command_line.identifier && screen.name) {
    options.identifier = *screen.name;
    options.identifier_place = screen.name_place;
  }
  if (!from_command_line.fields && screen.fields) options.fields = *screen.fields;
  options.field_names = screen.field_names;
  if (!from_command_line.input && screen.input) options.input = *screen.input;
  if (!from_command_line.ascii && screen.ascii) options.ascii = *screen.ascii;
  if (!from_command_line.lf && screen.line_ends) options.lf = *screen.line_ends == "lf";
  if (!from_command_line.depfile) options.depfile = screen.depfile_for(kind).value_or("");
  return options;
}

// Writes the output `kind` of `screen`, the command line's options over the
// screen's settings.
int generate_output(const screen_settings& screen, output_kind kind, const generate_options& given,
                    const given_options& from_command_line) {
  if (is_classic(kind))
    return generate_classic(screen, kind,
                            from_command_line.depfile ? given.depfile : screen.depfile_for(kind).value_or(""));
  return generate(options_for(given, from_command_line, screen, kind));
}

// Every output of every screen the command names, or of the whole project.
int generate_all(const generate_options& given, const given_options& from_command_line) {
  int status = exit_ok;
  std::vector<std::string> names;
  if (!given.name.empty()) names.push_back(given.name);
  std::optional<std::vector<screen_settings>> screens =
      screens_to_work_on(names, given.project, command_name, status);
  if (!screens) return status;
  status = exit_ok;
  std::size_t writes = 0;
  for (const screen_settings& screen : *screens) {
    if (given.language.empty() && screen.project_file.empty())
      return report_usage_error(command_name, "--lang is required where no panel.toml is found");
    writes += given.language.empty() ? screen.outputs.size() : 1;
  }
  if (writes > 1 && (from_command_line.output || from_command_line.depfile || from_command_line.identifier))
    return report_usage_error(command_name, "-o, --depfile and --name each name one file or procedure, and " +
                                                std::to_string(writes) + " outputs are to be written");
  for (const screen_settings& screen : *screens) {
    std::vector<output_kind> outputs = screen.outputs;
    if (!given.language.empty()) outputs = {given.language == "c" ? output_kind::c : output_kind::pascal};
    // Each output reads the drawing again: what it says of the drawing
    // alike for every output is said once.
    std::string said;
    {
      captured_errors errors;
      for (output_kind kind : outputs)
        status = std::max(status, generate_output(screen, kind, given, from_command_line));
      said = errors.text();
    }
    report_distinct_lines(said);
  }
  return status;
}

// What CLI::IsMember checks and shows in the help, but a value that is none
// of `members` is noted in `wrong`, in the parser's words, instead of ending
// the parse at the first such option.
CLI::Validator noted_member_check(std::vector<std::string>& wrong, std::string option,
                                  std::vector<std::string> members) {
  std::string listed;
  for (const std::string& member : members) listed += (listed.empty() ? "{" : ",") + member;
  listed += "}";
  return CLI::Validator(
      [&wrong, option, members, listed](std::string& value) {
        if (std::find(members.begin(), members.end(), value) == members.end())
          wrong.push_back(option + ": " + value + " not in " + listed);
        return std::string();
      },
      listed);
}

}  // namespace

int write_screen_output(const screen_settings& screen, output_kind kind) {
  generate_options defaults;
  defaults.findings = false;
  return generate_output(screen, kind, defaults, {});
}

command_runner declare_generate(CLI::App& app) {
  auto options = std::make_shared<generate_options>();
  app.footer(
      "Writes a Pascal include file or a C header whose procedure paints the screen drawn in NAME.scr\n"
      "cell for cell, with the text escaped, and the fields that NAME.ent marks as comments and as\n"
      "data. Silent on success. Exit status: 0 when the file was written, 1 when it was not, 2 for a\n"
      "usage error or a screen file that cannot be opened." +
      drawing_files_help() + project_help());
  app.add_option("NAME", options->name,
                 "the screen: NAME.scr, and NAME.ent when it exists; without it, every screen of "
                 "the project")
      ->type_name("");
  app.add_option("--lang", options->language,
                 "write this language's panel generate output alone (needed where no panel.toml "
                 "sets 'outputs')")
      ->check(noted_member_check(options->wrong_values, "--lang", {"pascal", "c"}));
  CLI::Option* output = app.add_option("-o,--output", options->output,
                 "write FILE instead of NAME.inc or NAME.h; - for standard output")
      ->type_name("FILE");
  CLI::Option* identifier = app.add_option("--name", options->identifier,
                 "the identifier the procedure, the fields and the guard are named after "
                 "(default: NAME without its directory)")
      ->type_name("IDENT");
  CLI::Option* fields = app.add_option("--fields", options->fields,
                 "the field list as comments, as data, both or neither, or as the form runtime's "
                 "data: each field with its mask and name (see panel runtime)")
      ->check(noted_member_check(options->wrong_values, "--fields", {"comments", "data", "both", "none", "form"}))
      ->capture_default_str();
  CLI::Option* input = declare_input_option(
      app, options->input, noted_member_check(options->wrong_values, "--input", input_encoding_names()));
  CLI::Option* ascii = app.add_flag("--ascii", options->ascii, "write the bytes above 0x7F as escapes too: plain ASCII source");
  CLI::Option* lf = app.add_flag("--lf", options->lf, "end lines with a bare line feed instead of CR LF");
  CLI::Option* depfile = app.add_option("--depfile", options->depfile,
                 "also write FILE, a Make rule: the output depends on the screen and entry files")
      ->type_name("FILE");
  app.add_flag("--strict", options->strict, "treat every warning as an error: nothing is written");
  declare_project_options(app, options->project);
  return [=] {
    fail_writes_instead_of_dying();
    return generate_all(*options, {output->count() > 0, identifier->count() > 0, fields->count() > 0,
                                   input->count() > 0, ascii->count() > 0, lf->count() > 0,
                                   depfile->count() > 0});
  };
}

}  // namespace panel
