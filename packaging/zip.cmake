# cpack -G ZIP in a Windows build: a folder of the programs, their manual
# pages as HTML, the README and the licence, which needs no installer.
find_program(PANEL_MANDOC mandoc DOC "mandoc, which renders the manual pages as HTML")
if(NOT PANEL_MANDOC)
  message(FATAL_ERROR "The Windows package holds the manual pages as HTML: install mandoc")
endif()

# Renders PROGRAM.1 as PROGRAM.html with the build and installs it.
function(panel_install_html_manual program)
  set(page ${PROJECT_BINARY_DIR}/${program}.1)
  set(html ${PROJECT_BINARY_DIR}/${program}.html)
  add_custom_command(OUTPUT ${html}
    COMMAND ${PANEL_MANDOC} -Thtml -Wwarning,stop ${page} > ${html}
    DEPENDS ${page} VERBATIM)
  add_custom_target(${program}_html ALL DEPENDS ${html})
  install(FILES ${html} DESTINATION .)
endfunction()

install(FILES README.md DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME panelgen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "panel developers")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
