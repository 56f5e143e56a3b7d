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

// From now on, SIGINT, SIGTERM and SIGHUP call `note` with their number
// instead of ending the program; `note` must be safe in a signal handler.
void note_interruptions(void (*note)(int));

// Ends the program as the interruption `signal` ends it by default.
[[noreturn]] void end_as_interrupted(int signal);
