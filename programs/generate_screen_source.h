// The whole run of panelpas and panelc: from the name on the command line to
// the generated file and the one line that reports it.
#pragma once

#include "emit/output_dialect.h"

// Exit statuses of both programs.
inline constexpr int exit_written = 0;
inline constexpr int exit_failed = 1;
inline constexpr int exit_usage = 2;

// Turns NAME.scr, and NAME.ent when it can be opened, into NAME plus the
// dialect's extension, NAME being argv[1]; further arguments are ignored.
// Reports on standard output and returns one of the exit statuses above.
int generate_screen_source(int argc, const char* const argv[], const output_dialect& dialect);
