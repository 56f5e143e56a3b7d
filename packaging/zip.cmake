# cpack -G ZIP in a Windows build: one folder that needs no installer, with
# the programs (installed beside this), their manual pages rendered as HTML,
# the README and the licence.
find_program(PANEL_MANDOC mandoc DOC "mandoc, which renders the manual pages as HTML")
if(NOT PANEL_MANDOC)
  message(FATAL_ERROR "The Windows package holds the manual pages as HTML: install mandoc")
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

foreach(program ${panel_installed_programs})
  panel_html_manual(${program})
endforeach()
install(FILES README.md DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME panelgen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "panel developers")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
