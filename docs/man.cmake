# Makes the manual pages and their compressed copies for installing:
# panelpas.1 and panelc.1 from the one source docs/generator.1.in, each with
# its own language, file kind and example, and panel.1 from
# docs/panel-suite.1.in. They are made when the project is
# built, so that editing a source or an example remakes them on the next
# build.
set(panel_man_dir ${CMAKE_INSTALL_MANDIR}/man1)

# panel_man_page(PROGRAM TEMPLATE FILE [EXAMPLE FILE] [KEYS FILE]
# [FIELD VALUE ...]): the page of PROGRAM from TEMPLATE, in which @PROGRAM@,
# @PROJECT_VERSION@, @PANEL_DATE@, @EXAMPLE_OUTPUT@ (the example's text),
# @PAINT_KEYS@ (the roff text of KEYS, a file the build makes) and the
# fields given are replaced.
function(panel_man_page program)
  set(fields LANGUAGE KIND EXT ROUTINE PROC MOVE OUTPUT OTHER QUOTE_NOTE FIELD_OPEN COMPILE_EXAMPLE
    SEE_PANEL CHECK_PANEL)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "TEMPLATE;EXAMPLE;KEYS;${fields}" "")
  set(page ${PROJECT_BINARY_DIR}/${program}.1)
  # The values go to the build step through a file, since they hold
  # backslashes and line ends; it is rewritten only when they change.
  set(settings "set(PROGRAM ${program})\nset(PROJECT_VERSION ${PROJECT_VERSION})\n")
  string(APPEND settings "set(PANEL_DATE ${PANEL_RELEASE_DATE})\n")
  foreach(field ${fields})
    string(APPEND settings "set(${field} [==[${page_${field}}]==])\n")
  endforeach()
  file(CONFIGURE OUTPUT ${page}.settings.cmake CONTENT "${settings}")
  set(template ${PROJECT_SOURCE_DIR}/${page_TEMPLATE})
  set(example)
  if(page_EXAMPLE)
    set(example ${PROJECT_SOURCE_DIR}/${page_EXAMPLE})
  endif()
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${page}.settings.cmake
      -DTEMPLATE=${template} -DEXAMPLE=${example} -DKEYS=${page_KEYS} -DPAGE=${page}
      -P ${PROJECT_SOURCE_DIR}/docs/make_man_page.cmake
    DEPENDS ${page}.settings.cmake ${template} ${example} ${page_KEYS}
      ${PROJECT_SOURCE_DIR}/docs/make_man_page.cmake ${PROJECT_SOURCE_DIR}/cmake/text_files.cmake
    COMMENT "Making the manual page ${program}.1" VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page} ${page}.gz)
  # Windows has no man; its package renders the page (packaging/zip.cmake).
  if(NOT WIN32)
    install(FILES ${page}.gz DESTINATION ${panel_man_dir})
  endif()
endfunction()

# The generators' pages name panel where it is built, and the commands of
# it that find and avoid the caveats.
set(see_panel "")
set(check_panel "")
if(TARGET panelgen::panel)
  set(see_panel ".BR panel (1),\n")
  set(check_panel ".PP\n.B \"panel check\"\n.I name\nnames each of these problems at its place in the files before they go\nwrong, and\n.B \"panel generate\"\nwrites code that escapes the text, takes its name from the base name of\nthe screen file and reads UTF-8 drawings; see\n.BR panel (1).\n")
endif()
panel_man_page(panelpas TEMPLATE docs/generator.1.in EXAMPLE docs/example-panelpas.txt
  LANGUAGE Pascal KIND "include file" EXT .inc ROUTINE procedure
  PROC "\\fIname\\fPScreen" MOVE GoToXY OUTPUT Write OTHER panelc FIELD_OPEN "{" SEE_PANEL "${see_panel}" CHECK_PANEL "${check_panel}"
  COMPILE_EXAMPLE ".PP\nA Turbo Pascal program takes the procedure in with \\fB{$I person.inc}\\fP\nafter \\fBuses Crt;\\fP and compiles with \\fBfpc \\-Mtp\\fP."
  QUOTE_NOTE "An apostrophe ends a Pascal string: draw two (\\(aq\\(aq) where the\nscreen should show one.")
panel_man_page(panelc TEMPLATE docs/generator.1.in EXAMPLE docs/example-panelc.txt
  LANGUAGE C KIND header EXT .h ROUTINE function
  PROC "\\fIname\\fP_screen" MOVE gotoxy OUTPUT cputs OTHER panelpas FIELD_OPEN "/*" SEE_PANEL "${see_panel}" CHECK_PANEL "${check_panel}"
  COMPILE_EXAMPLE ".PP\nA C program includes \\fBperson.h\\fP after the header of a library that\nprovides \\fBgotoxy\\fP and \\fBcputs\\fP, such as \\fBconio.h\\fP."
  QUOTE_NOTE "A double quote ends a C string and a backslash begins an escape: draw\n\\e\\(dq and \\e\\e where the screen should show \\(dq and \\e.")
# The painter, and so its keys, is not in panel for Windows. Its keys for
# its manual page come from the key table.
if(TARGET panelgen::panel AND TARGET panel_paint_view)
  add_executable(panel_paint_keys_roff ${PROJECT_SOURCE_DIR}/docs/paint_keys_roff.cc)
  panel_target_settings(panel_paint_keys_roff)
  target_link_libraries(panel_paint_keys_roff PRIVATE panel_paint_keys)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/paint-keys.roff
    COMMAND panel_paint_keys_roff ${PROJECT_BINARY_DIR}/paint-keys.roff
    DEPENDS panel_paint_keys_roff COMMENT "Listing the painter's keys for panel.1" VERBATIM)
  panel_man_page(panel TEMPLATE docs/panel-suite.1.in KEYS ${PROJECT_BINARY_DIR}/paint-keys.roff)
elseif(TARGET panelgen::panel)
  panel_man_page(panel TEMPLATE docs/panel-suite.1.in)
endif()
