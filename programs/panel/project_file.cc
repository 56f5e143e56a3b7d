/*
 * Turns panel.toml project files into the settings of each screen a command works on. Control
 * starts in screens_to_work_on, which picks a project file for each named screen or, with no
 * names, for the current folder, and lists that project's screens. read_project parses a file once
 * per path and call, reads the top-level keys first, then lays each screen table over them. The
 * reading helpers throw file_error at the first problem, and read_project turns that into a
 * message and false. settings_of then copies the table that applies into a screen_settings. The
 * remaining functions map output kinds to names, paths and the checks that matter for them.
 */
#include "programs/panel/project_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "emit/identifier.h"
#include "emit/output_dialect.h"
#include "inspect/check_table.h"
#include "programs/exit_status.h"
#include "programs/panel/diagnostics.h"
#include "programs/panel/drawing_files.h"
#include "programs/panel/project_screens.h"

namespace panel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view file_name = "panel.toml";

// One table's keys: the top level's, or a [screen."STEM"] table's over them.
struct table_settings {
  // An empty optional means the key was not written, which is not the same as an empty list or
  // string; merged() and settings_of() depend on the difference.
  std::optional<std::vector<std::string>> screens;
  std::optional<std::vector<output_kind>> outputs;
  std::optional<std::string> fields, input, line_ends, depfile, name;
  std::optional<bool> ascii;
  std::optional<std::vector<inspect::check_id>> ignore;
  // Where 'name' was given, as FILE:LINE:COLUMN; "" while `name` is unset.
  std::string name_place;
  // Filled from a screen's own table alone, so it has no inherited value and needs no optional.
  std::vector<field_name_setting> field_names;
};

// A project file, read.
struct project {
  std::string file;    // as from the current folder
  fs::path folder;     // its folder, absolute
  std::string prefix;  // its folder as from the current folder, with a separator; "" for it
  table_settings top;
  // Each entry is stored already merged over `top`, so a lookup that succeeds needs no further
  // fallback.
  std::map<std::string, table_settings> screens;  // by stem, as from the project's folder
};

// A problem at a place in the file; reading stops at the first.
struct file_error {
  toml::source_position at;
  std::string text;
};

// FILE:LINE:COLUMN of a place in the project file.
std::string place_of(const std::string& file, toml::source_position at) {
  return place_in(file, {at.line, at.column});
}

// Worded to follow "not " in a message, as in "takes a list of strings, not an integer".
const char* type_name(toml::node_type type) {
  switch (type) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

// Ends the reading by throwing to read_project, which prints the text with the place where the
// node begins. Being noreturn, it lets callers use the value after a failed test without another
// branch.
[[noreturn]] void wrong(const toml::node& node, std::string text) {
  throw file_error{node.source().begin, std::move(text)};
}

// The reference points into the parsed node, so it must be copied if it is to outlive the toml
// table. `what` completes the sentence "'KEY' takes ...".
const std::string& string_of(const toml::node& node, std::string_view key, std::string_view what) {
  if (!node.is_string())
    wrong(node, "'" + std::string(key) + "' takes " + std::string(what) + ", not " + type_name(node.type()));
  return node.as_string()->get();
}

// A string that must be one of `values`.
std::string one_of(const toml::node& node, std::string_view key,
                   std::initializer_list<std::string_view> values) {
  // Built before the type test because both messages show it: for line-ends it is "crlf, lf".
  std::string list;
  for (std::string_view value : values) list += (list.empty() ? "" : ", ") + std::string(value);
  const std::string& text = string_of(node, key, "a string: " + list);
  for (std::string_view value : values) {
    if (text == value) return text;
  }
  // The comparison is exact, so "CRLF" is refused where "crlf" is taken.
  wrong(node, "'" + std::string(key) + "' is '" + text + "'; it takes one of " + list);
}

// A list whose every element is a string, each given to `take`.
template <typename take_element>
void each_string(const toml::node& node, std::string_view key, take_element take) {
  // A lone string is not taken as a list of one: outputs = "c" is an error. Elements arrive in the
  // order of the file, an empty list calls `take` not at all, and a bad element stops the reading
  // after earlier ones were already handed over.
  const toml::array* list = node.as_array();
  if (list == nullptr) wrong(node, "'" + std::string(key) + "' takes a list of strings, not " + type_name(node.type()));
  for (const toml::node& element : *list) take(element, string_of(element, key, "a list of strings"));
}

// The inverse of output_name(), found by trying each kind, so the two cannot disagree on spelling.
// A new kind must be added to this list as well, or the project file will refuse its name.
std::optional<output_kind> output_named(std::string_view name) {
  for (output_kind kind : {output_kind::pascal, output_kind::c, output_kind::classic_pascal,
                           output_kind::classic_c}) {
    if (output_name(kind) == name) return kind;
  }
  return std::nullopt;
}

std::vector<output_kind> read_outputs(const toml::node& node) {
  std::vector<output_kind> outputs;
  std::vector<const toml::node*> places;
  each_string(node, "outputs", [&](const toml::node& element, const std::string& name) {
    std::optional<output_kind> kind = output_named(name);
    if (!kind)
      wrong(element, "'outputs' holds '" + name + "'; an output is pascal, c, classic-pascal or classic-c");
    // Two outputs with one path would overwrite each other. output_path() just appends an
    // extension to the stem, so comparing with the stem "NAME" settles it for every screen. The
    // same test refuses an output listed twice.
    for (output_kind earlier : outputs) {
      if (output_path(earlier, "NAME") == output_path(*kind, "NAME"))
        wrong(element, "'outputs': '" + std::string(output_name(earlier)) + "' and '" + name +
                           "' both write " + output_path(*kind, "NAME"));
    }
    outputs.push_back(*kind);
  });
  return outputs;
}

// A screen's [screen."STEM".fields] table: "COLUMN,ROW" = "name", each name
// an identifier the runtimes take, given once.
std::vector<field_name_setting> read_field_names(const toml::table& table, const std::string& file) {
  std::vector<field_name_setting> names;
  // toml++ keeps a table's keys sorted; they are read as the file has them.
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  for (auto&& [key, value] : table) entries.emplace_back(&key, &value);
  // Sorted keys would put "10,1" before "9,1". Ordering by line, then by column for keys sharing a
  // line in an inline table, keeps the names in written order and makes a duplicate be reported at
  // its later place.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    toml::source_position x = a.first->source().begin, y = b.first->source().begin;
    return x.line != y.line ? x.line < y.line : x.column < y.column;
  });
  for (auto [key_at, value_at] : entries) {
    const toml::key& key = *key_at;
    const toml::node& value = *value_at;
    std::string text(key.str());
    int column = 0, row = 0;
    std::size_t comma = text.find(',');
    // Takes one or two plain digits, so `out` stays at 99 or below and cannot overflow; signs and
    // blanks are refused. "21,4" splits at its first comma into column 21 and row 4, while
    // "21,4,5" leaves "4,5" for the row, which is too long.
    auto number = [](std::string_view digits, int& out, int limit) {
      if (digits.empty() || digits.size() > 2) return false;
      out = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
      }
      return out >= 1 && out <= limit;
    };
    if (comma == std::string::npos || !number(std::string_view(text).substr(0, comma), column, screen_columns) ||
        !number(std::string_view(text).substr(comma + 1), row, screen_rows))
      throw file_error{key.source().begin, "'fields' key '" + text +
                                               "' is no cell: it takes \"COLUMN,ROW\", such as \"21,4\", "
                                               "columns 1 to 80 and rows 1 to 25"};
    const toml::node& node = value;
    const std::string& given = string_of(node, "fields", "a field's name as a string");
    if (!is_identifier(given) || given.size() > longest_field_name)
      wrong(node, "'fields': '" + given + "' is no name a field can have (ASCII letters, digits and _, not "
                  "starting with a digit, at most " + std::to_string(longest_field_name) + " characters)");
    for (const field_name_setting& earlier : names) {
      if (earlier.field.name == given)
        wrong(node, "'fields': '" + given + "' names two fields, (" + std::to_string(earlier.field.column) + "," +
                        std::to_string(earlier.field.row) + ") and (" + std::to_string(column) + "," +
                        std::to_string(row) + ")");
    }
    // The place kept is that of the cell key, not of the name beside it.
    names.push_back({{column, row, given}, place_of(file, key.source().begin)});
  }
  return names;
}

// Reads the keys of `table` over `settings`; `in_screen` for a screen table.
void read_table(const toml::table& table, table_settings& settings, bool in_screen, const std::string& file) {
  for (auto&& [key, value] : table) {
    // A name of its own: lambdas below take it, which a binding may not be.
    const toml::node& node = value;
    std::string_view name = key.str();
    if (name == "screens" && !in_screen) {
      // Marks the key as set even when the list is empty, so screens = [] does not fall back to
      // "*.scr" later.
      settings.screens.emplace();
      each_string(node, name, [&](const toml::node&, const std::string& glob) { settings.screens->push_back(glob); });
    } else if (name == "outputs") {
      settings.outputs = read_outputs(node);
    } else if (name == "fields" && in_screen && node.is_table()) {
      // In a screen table 'fields' may be a string or a table. The table form leaves
      // settings.fields unset, so the screen still inherits the top level's choice. At the top
      // level a table goes on to the next branch, where one_of() refuses it.
      settings.field_names = read_field_names(*node.as_table(), file);
    } else if (name == "fields") {
      settings.fields = one_of(node, name, {"comments", "data", "both", "none", "form"});
    } else if (name == "input") {
      settings.input = one_of(node, name, {"auto", "cp437", "utf-8"});
    } else if (name == "line-ends") {
      settings.line_ends = one_of(node, name, {"crlf", "lf"});
    } else if (name == "ascii") {
      if (!node.is_boolean()) wrong(node, "'ascii' takes true or false, not " + std::string(type_name(node.type())));
      settings.ascii = node.as_boolean()->get();
    } else if (name == "ignore") {
      // Set before the elements are read, so an empty list in a screen table replaces the top
      // level's list and turns its ignored checks back on for that screen.
      settings.ignore.emplace();
      each_string(node, name, [&](const toml::node& element, const std::string& check) {
        std::optional<inspect::check_id> id = inspect::check_named(check);
        if (!id) wrong(element, "'ignore' holds '" + check + "', which is not the name of a check");
        settings.ignore->push_back(*id);
      });
    } else if (name == "depfile") {
      settings.depfile = string_of(node, name, "a string, a path such as \"{output}.d\"");
      // The pattern check speaks through the callback, where wrong() adds the value's place and
      // ends the reading.
      check_depfile_pattern(*settings.depfile, [&](const std::string& text) { wrong(node, "'depfile' " + text); });
    } else if (name == "name" && in_screen) {
      settings.name = string_of(node, name, "a string");
      settings.name_place = place_of(file, node.source().begin);
    } else if (name != "screen" || in_screen) {
      // A top-level 'screen' is the one unmatched key that passes without an error, because
      // read_project reads those tables itself. Keys used at the wrong level end here too:
      // 'screens' inside a screen table, or 'name' at the top.
      throw file_error{key.source().begin,
                       "unknown key '" + std::string(name) + "'" +
                           (in_screen ? " in a screen table (its keys: outputs, fields, input, ascii, "
                                        "line-ends, ignore, depfile, name, and a [screen.\"STEM\".fields] "
                                        "table)"
                                      : " (the keys: screens, outputs, fields, input, ascii, line-ends, "
                                        "ignore, depfile, and [screen.\"STEM\"] tables)")};
    }
  }
}

// `over` with every key that `under` sets and `over` does not.
table_settings merged(table_settings over, const table_settings& under) {
  // Lists are replaced whole, not joined: with checks A and B ignored at the top and C in the
  // screen table, C alone is ignored. `screens` is left out because it belongs to the top level,
  // and `name`, `name_place` and `field_names` because they belong to one screen.
  if (!over.outputs) over.outputs = under.outputs;
  if (!over.fields) over.fields = under.fields;
  if (!over.input) over.input = under.input;
  if (!over.line_ends) over.line_ends = under.line_ends;
  if (!over.depfile) over.depfile = under.depfile;
  if (!over.ascii) over.ascii = under.ascii;
  if (!over.ignore) over.ignore = under.ignore;
  return over;
}

// A stem as the screen tables key it: from the project's folder, without .scr.
std::string stem_key(const fs::path& stem) {
  // Table names and screen paths both pass through here and must, since they are matched as text.
  // "./art/../main.scr" becomes "main". A name that is nothing but ".scr" is kept, as cutting it
  // would leave an empty key.
  std::string key = stem.lexically_normal().generic_string();
  if (key.size() > 4 && key.ends_with(".scr")) key.resize(key.size() - 4);
  return key;
}

// Reads the project file `file`; false after saying why.
bool read_project(const std::string& file, project& read) {
  std::error_code error;
  read.file = file;
  // Absolute and normalized, so that settings_of() can express a screen's path relative to it by
  // text alone.
  read.folder = fs::absolute(fs::path(file), error).parent_path().lexically_normal();
  fs::path prefix = read.folder.lexically_relative(fs::current_path(error));
  // With /work as the current folder, a project in /work/art gets "art/"; from /work/art, a
  // project in /work gets "../". The same folder compares as "." and gets "", so the prefix can be
  // put before a stem as it is.
  read.prefix = prefix.empty() || prefix == "." ? "" : prefix.generic_string() + "/";
  toml::table table;
  try {
    table = toml::parse_file(file);
    // Must come before the screen tables, wherever the keys stand in the file: both the merge and
    // the depfile test below use the finished top level.
    read_table(table, read.top, false, file);
    if (const toml::node* screens = table.get("screen")) {
      if (!screens->is_table()) wrong(*screens, "'screen' takes tables: [screen.\"STEM\"]");
      for (auto&& [stem, node] : *screens->as_table()) {
        if (!node.is_table()) wrong(node, "'screen.\"" + std::string(stem.str()) + "\"' takes a table of keys");
        table_settings own;
        read_table(*node.as_table(), own, true, file);
        // The test is on the values in effect for this screen. A top-level depfile "all.d" is
        // accepted with one output, but a screen table that lists two outputs would have both
        // write it, and is refused.
        std::vector<output_kind> outputs = own.outputs.value_or(read.top.outputs.value_or(std::vector<output_kind>{}));
        std::optional<std::string> depfile = own.depfile ? own.depfile : read.top.depfile;
        if (depfile && outputs.size() > 1 && depfile->find("{output}") == std::string::npos)
          wrong(node, "'depfile' \"" + *depfile + "\" names one file for " + std::to_string(outputs.size()) +
                          " outputs; put {output} in it");
        read.screens[stem_key(std::string(stem.str()))] = merged(own, read.top);
      }
    }
    if (const toml::node* depfile = table.get("depfile")) {
      // When the top level names no outputs they are counted as two, so a depfile without {output}
      // is then refused. The depfile can be dereferenced below because read_table() has already
      // stored this key.
      std::size_t outputs = read.top.outputs ? read.top.outputs->size() : 2;
      if (outputs > 1 && read.top.depfile->find("{output}") == std::string::npos)
        wrong(*depfile, "'depfile' \"" + *read.top.depfile + "\" names one file for " + std::to_string(outputs) +
                            " outputs; put {output} in it");
    }
  } catch (const toml::parse_error& failure) {
    // Broken TOML syntax comes this way, and so does a file that cannot be opened; problems with
    // keys and values come by the next handler.
    report_error(place_of(file, failure.source().begin), std::string(failure.description()));
    return false;
  } catch (const file_error& failure) {
    report_error(place_of(file, failure.at), failure.text);
    return false;
  }
  return true;
}

// The project file for a screen in `folder` ("" for the current one): the
// nearest panel.toml at or above it, as from the current folder; "" for none.
std::string find_project_file(std::string_view folder) {
  std::error_code error;
  fs::path current = fs::current_path(error);
  // Made absolute first, so that the walk can climb above the current folder.
  fs::path at = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), error).lexically_normal();
  while (true) {
    fs::path candidate = at / file_name;
    // From /work/art, a file in /work is returned as "../panel.toml". A candidate that cannot be
    // examined counts as not there, and the search goes on upward.
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_relative(current).generic_string();
    // The root has no relative part, which ends the walk: /work/art, /work and / are tried in
    // turn.
    if (!at.has_relative_path() || at.parent_path() == at) return "";
    at = at.parent_path();
  }
}

// The settings of the screen `files` in `read` (null for no project).
screen_settings settings_of(const screen_files& files, const project* read) {
  screen_settings settings;
  settings.files = files;
  // Without a project, `files` is the one member filled; the rest keep their initial values.
  if (read == nullptr) return settings;
  std::error_code error;
  fs::path stem = fs::absolute(fs::path(files.stem), error).lexically_normal();
  settings.project_file = read->file;
  // For a project in /work, the screen /work/art/main gets "art/main", the spelling that
  // [screen."art/main"] is stored under.
  settings.project_stem = stem_key(stem.lexically_relative(read->folder));
  auto own = read->screens.find(settings.project_stem);
  // Either the screen's merged table or the plain top level; no more merging is needed here.
  table_settings chosen = own != read->screens.end() ? own->second : read->top;
  // Tells callers whether the outputs were chosen in the project file or are the initial ones that
  // settings.outputs keeps otherwise.
  settings.outputs_configured = chosen.outputs.has_value();
  if (chosen.outputs) settings.outputs = *chosen.outputs;
  // Optionals are handed on unset, leaving the default to whoever uses the setting, as
  // encoding_or() does.
  settings.fields = chosen.fields;
  settings.field_names = chosen.field_names;
  settings.input = chosen.input;
  settings.ascii = chosen.ascii;
  settings.line_ends = chosen.line_ends;
  settings.ignore = chosen.ignore;
  settings.depfile = chosen.depfile;
  settings.name = chosen.name;
  settings.name_place = chosen.name_place;
  settings.project_folder = read->prefix;
  return settings;
}

}  // namespace

// These names are also the ones that 'outputs' accepts, through output_named(), so changing one
// changes what project files may say.
std::string_view output_name(output_kind kind) {
  switch (kind) {
    case output_kind::pascal: return "pascal";
    case output_kind::c: return "c";
    case output_kind::classic_pascal: return "classic-pascal";
    case output_kind::classic_c: return "classic-c";
  }
  return "";
}

// The extension is appended, not swapped in, so a dot already in the stem stays.
std::string output_path(output_kind kind, std::string_view stem) {
  const output_dialect& dialect = kind == output_kind::pascal           ? panel_pascal_dialect
                                  : kind == output_kind::c              ? panel_c_dialect
                                  : kind == output_kind::classic_pascal ? pascal_dialect
                                                                        : c_dialect;
  return std::string(stem) + dialect.output_extension;
}

// Lists the checks to ignore: those that no given output needs. One output is enough to keep a
// check. A C-only check cured by escaping is ignored for pascal and c, but kept once classic-c
// joins them. With no outputs, every check is ignored.
inspect::check_options check_options_for(const std::vector<output_kind>& outputs) {
  auto needs = [](output_kind kind, const inspect::check_info& check) {
    switch (kind) {
      // Asked as "not the other dialect", so a check tied to neither dialect counts for both
      // classic outputs.
      case output_kind::classic_pascal: return check.dialect != inspect::dialect_choice::c;
      case output_kind::classic_c: return check.dialect != inspect::dialect_choice::pascal;
      case output_kind::pascal:
      case output_kind::c: break;
    }
    return !check.cured_by_escaping;
  };
  inspect::check_options options;
  for (const inspect::check_info& check : inspect::all_checks()) {
    bool needed = false;
    for (output_kind kind : outputs) needed = needed || needs(kind, check);
    if (!needed) options.ignore.push_back(check.id);
  }
  return options;
}

std::optional<std::string> screen_settings::depfile_for(output_kind output) const {
  if (!depfile) return std::nullopt;
  // The pattern is expanded with paths as from the project's folder; the prefix then makes the
  // result usable from the current one. A project in the parent folder turns "x.d" into "../x.d".
  return project_folder + expand_depfile_pattern(*depfile, project_stem, output_path(output, project_stem));
}

inspect::input_encoding screen_settings::encoding_or(inspect::input_encoding otherwise) const {
  // A value from a project file is one of auto, cp437 and utf-8 by now, since read_table() refuses
  // others.
  return input ? encoding_named(*input) : otherwise;
}

std::string project_help() {
  return "\nA panel.toml in NAME's folder or above it (or --config FILE) gives the defaults of the "
         "options and, with no NAME, the screens; see PROJECT FILE in panel(1).";
}

// CLI11 keeps references to the members of `options`, so that object must live until the command
// line has been parsed. Giving both options is a usage error.
void declare_project_options(CLI::App& app, project_options& options) {
  CLI::Option* config = app.add_option("--config", options.config,
                                       "read FILE as the project file instead of the panel.toml found "
                                       "in the screen's folder or above it")
                            ->type_name("FILE");
  app.add_flag("--no-config", options.no_config, "read no project file: every key has its default")
      ->excludes(config);
}

// The result follows the order of `names`, repeats included, and the first project file that
// cannot be read ends the whole call.
std::optional<std::vector<screen_settings>> screens_to_work_on(const std::vector<std::string>& names,
                                                              const project_options& options,
                                                              std::string_view command, int& status) {
  // Set at the start so that each early return of nothing leaves a failure status. It is not
  // cleared on success, so it has meaning only when no list is returned.
  status = exit_usage;
  // Keyed by path text, so screens sharing a project file have it read once and its errors
  // reported once.
  std::map<std::string, std::unique_ptr<project>> projects;
  // The project for a screen in `folder`; false after saying why it cannot be read.
  auto project_for = [&](std::string_view folder, const project*& found) {
    // Null together with true is a valid outcome: the screen has no project. False is kept for a
    // file that was found but not read.
    found = nullptr;
    if (options.no_config) return true;
    // --config replaces the search and so applies to every screen, wherever it lies.
    std::string file = options.config.empty() ? find_project_file(folder) : options.config;
    if (file.empty()) return true;
    // The entry is stored before it is read. After a failed reading both callers give up at once,
    // so a half-filled project is not used again.
    std::unique_ptr<project>& read = projects[file];
    if (!read) {
      read = std::make_unique<project>();
      if (!read_project(file, *read)) return false;
    }
    found = read.get();
    return true;
  };
  std::vector<screen_settings> screens;
  if (!names.empty()) {
    for (const std::string& name : names) {
      screen_files files = screen_files_for(name);
      const project* read;
      // Looked up for each name, since screens in different folders may belong to different
      // projects.
      if (!project_for(files.folder, read)) return std::nullopt;
      screens.push_back(settings_of(files, read));
    }
    return screens;
  }
  const project* read;
  if (!project_for("", read)) return std::nullopt;
  if (read == nullptr) {
    report_usage_error(command, std::string(options.no_config ? "with --no-config" : "where no panel.toml is found") +
                                    ", NAME is required");
    return std::nullopt;
  }
  std::vector<std::string> globs = read->top.screens.value_or(std::vector<std::string>{"*.scr"});
  for (const std::string& stem : screens_matching(read->folder, globs)) {
    // Stems come as from the project's folder. The prefix makes them valid from the current one,
    // "../" and "art/main" giving "../art/main", and settings_of() turns that back into the key
    // "art/main".
    screens.push_back(settings_of(screen_files_for(read->prefix + stem), read));
  }
  // An empty match is reported as an error, so a caller that gets a list has at least one screen
  // in it.
  if (screens.empty()) {
    report_error(read->file, "no screen file matches 'screens'");
    return std::nullopt;
  }
  return screens;
}

}  // namespace panel
