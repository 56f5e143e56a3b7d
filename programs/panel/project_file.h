// The project file, panel.toml: how the screens of a project are built, read
// once so that every command gets the same answer. It is found in the
// screen's folder or the nearest folder above it; --config names one and
// --no-config does without. A screen that has none gets the defaults here.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emit/form_fields.h"
#include "inspect/checks.h"
#include "inspect/drawing_input.h"
#include "programs/panel/screen_files.h"

namespace panel {

// What a screen is made into: panel generate's NAME.inc and NAME.h, or
// exactly what panelpas and panelc write.
enum class output_kind { pascal, c, classic_pascal, classic_c };

// The output's name as panel.toml writes it ("classic-pascal").
std::string_view output_name(output_kind kind);
// The file the output writes for the screen `stem` (DIR/BASE.inc, ...).
std::string output_path(output_kind kind, std::string_view stem);
// Whether panelpas or panelc makes it.
inline bool is_classic(output_kind kind) {
  return kind == output_kind::classic_pascal || kind == output_kind::classic_c;
}

// The checks whose findings matter for `outputs`: a classic output suffers
// from everything its dialect's checks and the common ones find, a panel
// generate output only from what escaping does not cure. A check no output
// needs is ignored; every command that checks for outputs asks this.
inspect::check_options check_options_for(const std::vector<output_kind>& outputs);

// A name that a screen's [screen."STEM".fields] table gives the field that
// starts at a cell ("COLUMN,ROW" = "name").
struct field_name_setting {
  given_field_name field;
  std::string place;  // FILE:LINE:COLUMN of the key, for its errors
};

// The settings of one screen: the project file's, with its screen table
// over them; a key that is not set is nullopt, and the command's own
// default holds.
struct screen_settings {
  screen_files files;        // the screen, named as from the current folder
  std::string project_file;  // panel.toml as from the current folder; "" for none
  std::string project_stem;  // the stem as from the project's folder ("forms/cust")
  // The project's folder as from the current folder, with its separator; ""
  // for the current folder itself.
  std::string project_folder;
  // Where the outputs came from: false for the default of a screen without
  // a project file (or one that does not set them).
  bool outputs_configured = false;
  std::vector<output_kind> outputs{output_kind::classic_pascal, output_kind::classic_c};
  std::optional<std::string> fields;     // comments, data, both, none or form
  std::vector<field_name_setting> field_names;  // from the screen's own table
  std::optional<std::string> input;      // auto, cp437 or utf-8
  std::optional<bool> ascii;
  std::optional<std::string> line_ends;  // crlf or lf
  std::optional<std::vector<inspect::check_id>> ignore;
  std::optional<std::string> depfile;    // the pattern, as written
  std::optional<std::string> name;       // the procedure's base name
  std::string name_place;                // FILE:LINE:COLUMN of `name`, for its errors

  // The depfile of `output`, as from the current folder: the pattern's
  // {stem} is the screen's stem and {output} the output's file, both as from
  // the project's folder, and the path is taken from there. nullopt when no
  // depfile is set.
  std::optional<std::string> depfile_for(output_kind output) const;
  // How its files are read: `input` when it is set, else `otherwise`.
  inspect::input_encoding encoding_or(inspect::input_encoding otherwise) const;
};

// --config and --no-config, as a command line gave them.
struct project_options {
  std::string config;  // the project file; "" to look for one
  bool no_config = false;
};

// Declares --config FILE and --no-config on `app`, filling `options`.
void declare_project_options(CLI::App& app, project_options& options);

// What the help of each command that follows the project file says of it.
std::string project_help();

// The screens a command works on, each with its settings: those `names`
// stand for (NAME or NAME.scr, each with the project of its own folder), or,
// when there are none, every screen that the project of the current folder
// lists under `screens`. When the project file cannot be read or is wrong,
// or there are no names and no project, says why (FILE:LINE:COLUMN for a
// place in the file) and returns nullopt with `status` the exit status.
// `command` names the command in a usage error.
std::optional<std::vector<screen_settings>> screens_to_work_on(const std::vector<std::string>& names,
                                                              const project_options& options,
                                                              std::string_view command, int& status);

}  // namespace panel
