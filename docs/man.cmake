# Makes panelpas.1 and panelc.1 from docs/panel.1.in, each with its own
# language, file kind and example.
# The date of the release, set with the version in the top CMakeLists.txt.
set(PANEL_DATE ${PANEL_RELEASE_DATE})

function(panel_man_page program)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "LANGUAGE;KIND;EXT;ROUTINE;PROC;MOVE;OUTPUT;OTHER;QUOTE_NOTE" "")
  string(TOUPPER ${program} PROGRAM_UPPER)
  set(PROGRAM ${program})
  foreach(field LANGUAGE KIND EXT ROUTINE PROC MOVE OUTPUT OTHER QUOTE_NOTE)
    set(${field} "${page_${field}}")
  endforeach()
  file(READ ${PROJECT_SOURCE_DIR}/docs/example-${program}.txt EXAMPLE_OUTPUT)
  string(REGEX REPLACE "\n$" "" EXAMPLE_OUTPUT "${EXAMPLE_OUTPUT}")
  # Backslashes are roff escapes; none of the examples holds one.
  configure_file(${PROJECT_SOURCE_DIR}/docs/panel.1.in ${PROJECT_BINARY_DIR}/${program}.1 @ONLY)
endfunction()

panel_man_page(panelpas
  LANGUAGE Pascal KIND "include file" EXT .inc ROUTINE procedure
  PROC "\\fIname\\fPScreen" MOVE GoToXY OUTPUT Write OTHER panelc
  QUOTE_NOTE "An apostrophe ends a Pascal string: draw two (\\(aq\\(aq) where the\nscreen should show one.")
panel_man_page(panelc
  LANGUAGE C KIND header EXT .h ROUTINE function
  PROC "\\fIname\\fP_screen" MOVE gotoxy OUTPUT cputs OTHER panelpas
  QUOTE_NOTE "A double quote ends a C string and a backslash begins an escape: draw\n\\e\\(dq and \\e\\e where the screen should show \\(dq and \\e.")
