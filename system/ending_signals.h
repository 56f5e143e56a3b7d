// The POSIX signals whose default action ends a run: what a program that
// leaves something behind (a new file not yet in place, a terminal in raw
// mode) must answer before it ends. SIGXFSZ is left out, as the programs
// make writes past the file-size limit fail instead. Stopping (SIGTSTP) is
// not ending and is not here. Used by system/ alone.
#pragma once

#include <csignal>

inline constexpr int ending_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPIPE};
