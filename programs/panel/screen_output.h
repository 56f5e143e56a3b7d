// Writing one output of one screen, as panel generate does it: the command
// itself and the painter's F9 both come here.
#pragma once

#include "programs/panel/project_file.h"

namespace panel {

// Writes the output `kind` of `screen` as `panel generate NAME` writes it
// with no options but the screen's settings (its depfile too): panelpas's or
// panelc's bytes for a classic output, panel generate's for the others. A
// file that holds these bytes already is left alone. Says what goes wrong
// on standard error, but not the check findings, which the caller gets with
// check_options_for(). Returns the exit status.
int write_screen_output(const screen_settings& screen, output_kind kind);

}  // namespace panel
