# The Windows package: one folder that needs no installer, with the programs
# (installed beside this), their manual pages as HTML, the examples, a
# README for Windows users, the changelog and the licence, zipped by
#   cmake --build BUILD --target zip
# as BUILD/panelgen-VERSION-win64.zip. It is the same bytes from any folder,
# umask or time: packaging/make_zip.cmake gives each entry fixed permissions
# and the time PANEL_SOURCE_DATE_EPOCH, and zips them in a fixed order with
# Info-ZIP's zip, leaving out the extra fields that carry owners and the
# other times.
find_program(PANEL_MANDOC mandoc DOC "mandoc, which renders the manual pages as HTML")
if(NOT PANEL_MANDOC)
  message(FATAL_ERROR "The Windows package holds the manual pages as HTML: install mandoc")
endif()
find_program(PANEL_ZIP zip DOC "Info-ZIP's zip, which makes the Windows package")
find_program(PANEL_TOUCH touch DOC "touch, which gives the package's files their time")
if(NOT PANEL_ZIP OR NOT PANEL_TOUCH)
  message(FATAL_ERROR "The Windows package is made with Info-ZIP's zip and touch: install zip")
endif()

# Renders the page PROGRAM.1 that docs/man.cmake makes as PROGRAM.html.
function(panel_html_manual program)
  set(page ${PROJECT_BINARY_DIR}/${program}.1)
  set(html ${PROJECT_BINARY_DIR}/${program}.html)
  add_custom_command(OUTPUT ${html}
    COMMAND ${PANEL_MANDOC} -Thtml -Wwarning,stop ${page} > ${html}
    DEPENDS ${page} ${program}_man
    COMMENT "Rendering ${program}.1 as HTML" VERBATIM)
  add_custom_target(${program}_html ALL DEPENDS ${html})
  install(FILES ${html} DESTINATION .)
endfunction()

set(panel_zip_targets ${panel_installed_targets})
foreach(program ${panel_installed_programs})
  panel_html_manual(${program})
  list(APPEND panel_zip_targets ${program}_html)
endforeach()
configure_file(packaging/README-Windows.txt ${PROJECT_BINARY_DIR}/README-Windows.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/README-Windows.txt DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES NEWS.md DESTINATION . RENAME NEWS.txt)
install(DIRECTORY examples/ DESTINATION examples)

# The package is this project's own: a parent that installs our files makes
# its own.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
# The zip's settings, for the target and for the test that makes it again.
set(panel_zip_top panelgen-${PROJECT_VERSION}-win64)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/zip_settings.cmake CONTENT [==[
set(BUILD_DIR [[@PROJECT_BINARY_DIR@]])
set(TOP @panel_zip_top@)
set(EPOCH @PANEL_SOURCE_DATE_EPOCH@)
set(ZIP [[@PANEL_ZIP@]])
set(TOUCH [[@PANEL_TOUCH@]])
]==] @ONLY)
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${PROJECT_BINARY_DIR}/zip_settings.cmake
    -DOUTPUT=${PROJECT_BINARY_DIR}/${panel_zip_top}.zip -P ${PROJECT_SOURCE_DIR}/packaging/make_zip.cmake
  COMMENT "Making ${panel_zip_top}.zip" VERBATIM)
add_dependencies(zip ${panel_zip_targets})
