# The checks of what is installed and packaged, run by packaging/package_test.sh.
list(JOIN panel_installed_programs " " panel_programs_text)
set(panel_helpers_text "")
if(TARGET panel-terminal)
  set(panel_helpers_text ${panel_helper_folder}/panel-terminal)
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING AND PANEL_INSTALL)
  # The zip holds what it should, and its programs run.
  add_test(NAME package_zip COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/package_test.sh
    zip ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${PANEL_RELEASE_DATE}
    ${PANEL_WINE_RUN} ${CMAKE_OBJDUMP})
  set_tests_properties(package_zip PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 FIXTURES_REQUIRED wine
    LABELS "package;windows" ENVIRONMENT "PANEL_PROGRAMS=${panel_programs_text}")
endif()
if(NOT WIN32 AND PANEL_INSTALL AND PROJECT_IS_TOP_LEVEL)
  foreach(check install man changelog deb source subproject)
    add_test(NAME package_${check} COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/package_test.sh
      ${check} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${PANEL_RELEASE_DATE})
    set_tests_properties(package_${check} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
      LABELS package ENVIRONMENT "PANEL_PROGRAMS=${panel_programs_text};PANEL_HELPERS=${panel_helpers_text}")
  endforeach()
  # A fully static program is what lintian's statically-linked-binary
  # error names, and the painter's ncurses linked into it is what its
  # embedded-library error names; that build asks for both, so those two
  # tags alone are let through.
  if(PANEL_STATIC)
    set_property(TEST package_deb APPEND PROPERTY
      ENVIRONMENT "PANEL_LINTIAN_EXPECTED=(statically-linked-binary|embedded-library)")
  endif()
endif()

# What a packager may ask of the configure: panel required, and the C++
# runtime linked as shared libraries.
if(NOT CMAKE_CROSSCOMPILING AND PROJECT_IS_TOP_LEVEL AND NOT panel_sanitizer_flags)
  add_test(NAME configure_panel_required
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${PROJECT_BINARY_DIR}/configure-panel-required
      -DPANEL_COMMAND=ON -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON -DPANEL_TESTS=OFF)
  set_tests_properties(configure_panel_required PROPERTIES LABELS package
    PASS_REGULAR_EXPRESSION "PANEL_COMMAND is ON, but panel needs what is not found: CLI11")
  add_test(NAME configure_shared_runtime COMMAND bash -c [=[
    set -e
    cmake -S "$1" -B "$2" -DPANEL_STATIC_RUNTIME=OFF -DPANEL_COMMAND=OFF -DPANEL_TESTS=OFF >/dev/null
    cmake --build "$2" --target panelc >/dev/null
    readelf -d "$2/panelc" | grep -q 'NEEDED.*libstdc++' || { echo "panelc does not load libstdc++"; exit 1; }
    readelf -d "${3}" | grep -q 'NEEDED.*libstdc++' && { echo "the default panelc loads libstdc++"; exit 1; }
    exit 0
  ]=] configure ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/configure-shared-runtime $<TARGET_FILE:panelc>)
  set_tests_properties(configure_shared_runtime PROPERTIES LABELS package TIMEOUT 300)
  # Each program as a distribution hardens it: position-independent, its
  # relocations read-only and bound at start, its stack guarded.
  if(NOT PANEL_STATIC)
    add_test(NAME programs_are_hardened COMMAND bash -c [=[
      for program in "$@"; do
        readelf -h "$program" | grep -q 'Type:.*DYN' || { echo "$program: not position-independent"; exit 1; }
        readelf -l "$program" | grep -q GNU_RELRO || { echo "$program: no read-only relocations"; exit 1; }
        readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || { echo "$program: not bound at start"; exit 1; }
        nm -D "$program" | grep -q __stack_chk_fail || { echo "$program: no stack guard"; exit 1; }
      done
    ]=] hardened $<TARGET_FILE:panelpas> $<TARGET_FILE:panelc> $<$<TARGET_EXISTS:panel>:$<TARGET_FILE:panel>>
      $<$<TARGET_EXISTS:panel-terminal>:$<TARGET_FILE:panel-terminal>>)
    set_tests_properties(programs_are_hardened PROPERTIES LABELS package)
  endif()
endif()
