// The exit statuses that every program keeps to, panelpas and panelc as
// each panel command.
#pragma once

inline constexpr int exit_ok = 0;      // done: the file was written, nothing was found
inline constexpr int exit_failed = 1;  // the run failed, or found something to warn of
inline constexpr int exit_usage = 2;   // the command line was wrong: nothing was done
