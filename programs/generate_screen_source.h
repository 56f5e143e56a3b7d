// The whole run of panelpas and panelc: from the name on the command line to
// the generated file and the one line that reports it.
//
// programs/ owns the runs and the entry points, the only code that talks to
// the user: this run, panelpas and panelc, the exit statuses
// (exit_status.h), and panel/ with the panel commands, their table, their
// diagnostics and the one way they open a drawing. It may use every other
// folder.
#pragma once

#include <string>
#include <string_view>

#include "emit/output_dialect.h"
#include "programs/exit_status.h"
#include "system/heap_text.h"

// Turns NAME.scr, and NAME.ent when it can be opened, into NAME plus the
// dialect's extension, NAME being argv[1]; further arguments are ignored.
// Reports on standard output and returns one of the exit statuses of programs/exit_status.h.
int generate_screen_source(int argc, const char* const argv[], const output_dialect& dialect);

// How generating from the files went, and the file the outcome is about.
enum class generation_outcome { written, cannot_open, cannot_create, cannot_write };

struct generation_result {
  generation_outcome outcome;
  std::string file;  // the screen file for cannot_open, else the output file
  bool in_place = false;  // written over where it stood, its folder taking no new file
};

// What panel generate asks of the same run for a classic output of a project.
struct classic_request {
  std::string_view procedure;  // what the procedure is named after instead of the stem, if not empty
  bool leave_same = false;     // an output that holds these bytes already is left alone
};

// A generation_result whose file is heap_text: what the generators' own run
// uses, which holds no std::string (system/heap_text.h says why).
struct classic_generation {
  generation_outcome outcome;
  heap_text file;
  bool in_place = false;
};

// Does the run's work for the name stem `stem` and reports nothing: loads
// stem.scr and stem.ent, and replaces stem plus the dialect's extension with
// the procedure, leaving every file as it was on any failure. The procedure
// and the output are as `request` says.
classic_generation generate_classic(std::string_view stem, const output_dialect& dialect,
                                    const classic_request& request);

// As generate_classic; inline, so that the generators, which do not call
// them, hold no std::string.
inline generation_result generate_from_files(std::string_view stem, const output_dialect& dialect,
                                             const classic_request& request) {
  classic_generation result = generate_classic(stem, dialect, request);
  return {result.outcome, std::string(result.file.view()), result.in_place};
}
inline generation_result generate_from_files(std::string_view stem, const output_dialect& dialect) {
  return generate_from_files(stem, dialect, {});
}

// The run's message for `outcome`, a template whose %s is the result's file;
// it ends in a line end.
const char* generation_message(generation_outcome outcome);
