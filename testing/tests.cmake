# How tests are registered. Every test carries one of these labels, so that
# `ctest -L LABEL` runs one kind alone:
#   unit       the libraries, in process; seconds
#   programs   the built programs run in a scratch folder
#   terminal   programs driven on a pty or in a tmux pane
#   compilers  generated code compiled by Free Pascal, gcc and g++, and run
#   layering   a folder's code cannot include what it must not use
#   package    what is installed and packaged
#   windows    the Windows programs, under Wine
#   sanitizer  the sanitizers are really at work
#   fuzz       the fuzzers' seed corpora

# The paths a test needs (the programs under test, the examples, the README)
# come from one generated header, test_paths.h, made once
# for this build's programs and once for the Windows programs; a test target
# sees the one of its VARIANT.
#   panel_test_paths(VARIANT PANELPAS PANELC PANEL EMULATOR [WINDOWS])
function(panel_test_paths variant panelpas panelc panel emulator)
  cmake_parse_arguments(PARSE_ARGV 5 paths "WINDOWS" "" "")
  set(text "// Made by the build: the paths of what the tests run and read.\n#pragma once\n")
  string(APPEND text "#define PANELPAS_PATH \"${panelpas}\"\n#define PANELC_PATH \"${panelc}\"\n")
  if(NOT panel STREQUAL "")
    string(APPEND text "#define PANEL_PATH \"${panel}\"\n")
  endif()
  if(panel_suite)
    # This build's own panel, whose `panel run` shows what compiled code paints.
    string(APPEND text "#define PANEL_RUN_PATH \"$<TARGET_FILE:panelgen::panel>\"\n")
    if(NOT WIN32)
      # panel's helper, and where it is installed as seen from panel's folder.
      string(APPEND text "#define PANEL_TERMINAL_PATH \"$<TARGET_FILE:panelgen_panel-terminal>\"\n")
      string(APPEND text "#define PANEL_TERMINAL_INSTALLED \"${panel_helper_from_bin}/panel-terminal\"\n")
    endif()
  endif()
  string(APPEND text "#define PANEL_EMULATOR \"${emulator}\"\n")
  if(paths_WINDOWS)
    string(APPEND text "#define PANEL_WINDOWS_PROGRAMS 1\n")
  endif()
  string(APPEND text "#define PANEL_EXAMPLES_DIR \"${PROJECT_SOURCE_DIR}/examples\"\n")
  string(APPEND text "#define PANEL_README \"${PROJECT_SOURCE_DIR}/README.md\"\n")
  string(APPEND text "#define PANEL_VERSION \"${PROJECT_VERSION}\"\n")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-paths/${variant}/test_paths.h CONTENT "${text}")
endfunction()

# One test program per source, each of its tests a CTest entry:
#   panel_add_test(NAME SOURCE LIBRARY... LABEL LABEL [VARIANT native|windows]
#                  [PREFIX TEXT] [DEPENDS TARGET...] [PROPERTIES PROPERTY VALUE...])
function(panel_add_test name source)
  cmake_parse_arguments(PARSE_ARGV 2 test "" "LABEL;VARIANT;PREFIX" "DEPENDS;PROPERTIES")
  if(NOT test_LABEL)
    message(FATAL_ERROR "panel_add_test(${name}): every test needs a LABEL")
  endif()
  if(NOT test_VARIANT)
    set(test_VARIANT native)
  endif()
  add_executable(${name} ${source})
  panel_target_settings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/test-paths/${test_VARIANT})
  target_link_libraries(${name} PRIVATE ${test_UNPARSED_ARGUMENTS} GTest::gtest_main)
  if(test_DEPENDS)
    add_dependencies(${name} ${test_DEPENDS})
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests would run the program in the build; read them from
    # the source instead. Linked statically, Wine needs no DLL of ours.
    target_link_options(${name} PRIVATE -static)
    gtest_add_tests(TARGET ${name} SOURCES ${source} TEST_LIST tests)
    set_tests_properties(${tests} PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED wine
      LABELS "${test_LABEL};windows")
  else()
    gtest_discover_tests(${name} TEST_PREFIX "${test_PREFIX}" DISCOVERY_TIMEOUT 30
      PROPERTIES TIMEOUT 120 LABELS "${test_LABEL}" ${test_PROPERTIES})
  endif()
endfunction()

# A suite that runs the programs, registered for this build's programs and,
# with -DPANEL_WINDOWS_PROGRAMS, once more for the Windows programs:
#   panel_add_program_suite(NAME SOURCE LIBRARY... LABEL LABEL [NEEDS_PANEL]
#                           [WINDOWS_TOO] [DEPENDS ...])
# NEEDS_PANEL: the suite tests panel itself, so it is left out where panel is
# not built (for Windows: where the cross build has no panel.exe).
# WINDOWS_TOO: the suite also runs the Windows programs.
function(panel_add_program_suite name source)
  cmake_parse_arguments(PARSE_ARGV 2 suite "NEEDS_PANEL;WINDOWS_TOO" "LABEL" "DEPENDS")
  if(suite_NEEDS_PANEL AND NOT panel_suite)
    return()
  endif()
  set(depends panelgen_panelpas panelgen_panelc ${suite_DEPENDS})
  if(panel_suite)
    list(APPEND depends panelgen_panel)
  endif()
  panel_add_test(${name} ${source} ${suite_UNPARSED_ARGUMENTS} LABEL ${suite_LABEL}
    DEPENDS ${depends})
  if(suite_WINDOWS_TOO AND PANEL_WINDOWS_PROGRAMS
     AND (NOT suite_NEEDS_PANEL OR panel_windows_suite))
    panel_add_test(${name}_windows ${source} ${suite_UNPARSED_ARGUMENTS} LABEL windows
      VARIANT windows PREFIX windows/ DEPENDS ${depends} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
