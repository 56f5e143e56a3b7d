// What the commands that take over a POSIX terminal (panel paint, panel
// run) ask of the system: whether the standard streams are terminals, the
// locale's character set, and interruptions that the program answers itself.
// POSIX only: those commands are not built for Windows.
#pragma once

#include <string>

// Whether `fd` is a terminal.
bool is_terminal(int fd);

// Takes the locale from the environment (LANG, LC_ALL, ...) and returns its
// character set, such as "UTF-8".
std::string locale_character_set();

// Opens /dev/null on each of standard input, output and error that is not
// open, so that the first file the program opens is not taken for one.
void open_missing_standard_descriptors();

// From now on, each signal that would end the program by default (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT and the rest of system/ending_signals.h) calls
// `note` with its number instead; `note` must be safe in a signal handler.
void note_interruptions(void (*note)(int));

// Ends the program as the interruption `signal` ends it by default.
[[noreturn]] void end_as_interrupted(int signal);

// From now on, a request to stop (SIGTSTP) calls `stop_asked` instead of
// stopping the program, so that it can give the terminal back first, and
// being continued (SIGCONT) calls `continued`; both must be safe in a signal
// handler.
void note_stops(void (*stop_asked)(int), void (*continued)(int));

// Stops the program's process group as a request to stop does by default
// and returns once it is continued; at once where nothing could continue it
// (an orphaned process group, whose stop requests the system drops).
void stop_as_asked();
