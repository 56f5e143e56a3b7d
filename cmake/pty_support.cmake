# How `panel run` gives its program a pty, found when the build is
# configured; included once panel_terminal exists, to which it adds the pty
# runner. Two ways are known:
#   signalfd  Linux: forkpty (libutil where the C library lacks it), poll,
#             and the signals read from a signalfd;
#   posix     any POSIX system (the BSDs, macOS): posix_openpt, grantpt,
#             unlockpt and ptsname, select, and the signals brought by
#             handlers that write to a pipe.
# PANEL_PTY chooses: AUTO takes the first of them the system has, and leaves
# `panel run` out of the build when it has neither; signalfd or posix insists
# on that one (posix also on Linux, to try it there); none leaves it out.
# Sets PANEL_PTY_SIGNALFD, PANEL_PTY_POSIX and PANEL_PTY_RUN (either one).
set(PANEL_PTY AUTO CACHE STRING "How panel run opens a pty: AUTO, signalfd, posix or none")
set_property(CACHE PANEL_PTY PROPERTY STRINGS AUTO signalfd posix none)

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

# The system calls each way uses, compiled and linked as our code is.
set(panel_pty_signalfd_source [[
#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
int main() {
  sigset_t set;
  sigemptyset(&set);
  int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  int ends[2];
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  return fd + pipe2(ends, 0) + poll(0, 0, 0) + forkpty(&master, 0, 0, &size);
}
]])
set(panel_pty_posix_source [[
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>
static void handler(int) {}
int main() {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  struct winsize size = {25, 80, 0, 0};
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigset_t set;
  sigemptyset(&set);
  fd_set readable;
  FD_ZERO(&readable);
  termios modes = {};
  return grantpt(master) + unlockpt(master) + (ptsname(master) != 0) + setsid() +
         ioctl(master, TIOCSWINSZ, &size) + ioctl(master, TIOCGWINSZ, &size) +
         tcsetattr(master, TCSANOW, &modes) + sigaction(SIGWINCH, &action, 0) +
         sigprocmask(SIG_BLOCK, &set, 0) + select(1, &readable, 0, 0, 0);
}
]])

function(panel_check_pty)
  cmake_push_check_state(RESET)
  # As strict a C++ as the targets get (CMP0067 hands this to the check).
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_EXTENSIONS OFF)
  set(CMAKE_REQUIRED_QUIET ON)
  if(PANEL_PTY MATCHES "^(AUTO|signalfd)$")
    check_cxx_source_compiles("${panel_pty_signalfd_source}" PANEL_PTY_HAVE_SIGNALFD)
    if(NOT PANEL_PTY_HAVE_SIGNALFD)
      set(CMAKE_REQUIRED_LIBRARIES util)
      check_cxx_source_compiles("${panel_pty_signalfd_source}" PANEL_PTY_HAVE_SIGNALFD_LIBUTIL)
      set(CMAKE_REQUIRED_LIBRARIES)
    endif()
  endif()
  if(PANEL_PTY STREQUAL "posix" OR
      (PANEL_PTY STREQUAL "AUTO" AND NOT PANEL_PTY_HAVE_SIGNALFD AND NOT PANEL_PTY_HAVE_SIGNALFD_LIBUTIL))
    check_cxx_source_compiles("${panel_pty_posix_source}" PANEL_PTY_HAVE_POSIX)
  endif()
  cmake_pop_check_state()
endfunction()

if(NOT PANEL_PTY MATCHES "^(AUTO|signalfd|posix|none)$")
  message(FATAL_ERROR "PANEL_PTY is '${PANEL_PTY}': it takes AUTO, signalfd, posix or none")
endif()
panel_check_pty()

# The results of the checks stay in the cache, those of a way no longer
# chosen too.
set(PANEL_PTY_SIGNALFD OFF)
set(PANEL_PTY_POSIX OFF)
set(panel_pty_libraries)
if(PANEL_PTY MATCHES "^(AUTO|signalfd)$" AND
    (PANEL_PTY_HAVE_SIGNALFD OR PANEL_PTY_HAVE_SIGNALFD_LIBUTIL))
  set(PANEL_PTY_SIGNALFD ON)
  if(NOT PANEL_PTY_HAVE_SIGNALFD)
    set(panel_pty_libraries util)
  endif()
elseif(PANEL_PTY MATCHES "^(AUTO|posix)$" AND PANEL_PTY_HAVE_POSIX)
  set(PANEL_PTY_POSIX ON)
elseif(PANEL_PTY MATCHES "^(signalfd|posix)$")
  message(FATAL_ERROR "PANEL_PTY=${PANEL_PTY}: this system lacks what that way of opening a pty "
    "needs (see cmake/pty_support.cmake); AUTO takes what it has")
endif()

if(PANEL_PTY_SIGNALFD OR PANEL_PTY_POSIX)
  set(PANEL_PTY_RUN ON)
  target_sources(panel_terminal PRIVATE
    ${PROJECT_SOURCE_DIR}/terminal/pty_platform.cc ${PROJECT_SOURCE_DIR}/terminal/pty_run.cc
    ${PROJECT_SOURCE_DIR}/terminal/pty_signals.cc)
  if(PANEL_PTY_SIGNALFD)
    set(panel_pty_way PANEL_PTY_SIGNALFD)
  else()
    set(panel_pty_way PANEL_PTY_POSIX)
  endif()
  # PANEL_PTY_RUN is for the code that offers `panel run`.
  target_compile_definitions(panel_terminal PRIVATE ${panel_pty_way} INTERFACE PANEL_PTY_RUN)
  target_link_libraries(panel_terminal PRIVATE ${panel_pty_libraries})
  if(PANEL_PTY_SIGNALFD)
    message(STATUS "panel run: a pty through forkpty, signals through signalfd")
  else()
    message(STATUS "panel run: a pty through posix_openpt, signals through a pipe")
  endif()
else()
  set(PANEL_PTY_RUN OFF)
  if(PANEL_PTY STREQUAL "none")
    message(STATUS "panel run is not built (PANEL_PTY=none)")
  else()
    message(STATUS
      "panel run is not built: this system has neither forkpty with signalfd nor posix_openpt")
  endif()
endif()
