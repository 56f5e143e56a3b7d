# The checks of what is installed and packaged, run by packaging/package_test.sh and
# packaging/zip_test.sh.
list(JOIN panel_installed_programs " " panel_programs_text)
set(panel_helpers_text "")
if(TARGET panelgen_panel-terminal)
  set(panel_helpers_text ${panel_helper_folder}/panel-terminal)
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING AND PANEL_INSTALL AND PROJECT_IS_TOP_LEVEL)
  # The zip holds what it should, its programs run, and a second build in
  # another folder gives the same bytes.
  add_test(NAME package_zip COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/zip_test.sh
    ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(package_zip PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 FIXTURES_REQUIRED wine
    LABELS "package;windows" ENVIRONMENT
    "PANEL_PROGRAMS=${panel_programs_text};PANEL_WINE_RUN=${PANEL_WINE_RUN};PANEL_OBJDUMP=${CMAKE_OBJDUMP};PANEL_NM=${CMAKE_NM};PANEL_WINDRES=${CMAKE_RC_COMPILER};PANEL_TOOLCHAIN=${CMAKE_TOOLCHAIN_FILE};PANEL_BUILD_TYPE=${CMAKE_BUILD_TYPE};PANEL_GENERATOR=${CMAKE_GENERATOR}")
endif()
if(NOT WIN32 AND PANEL_INSTALL AND PROJECT_IS_TOP_LEVEL)
  set(panel_build_config noconfig)
  if(CMAKE_BUILD_TYPE)
    string(TOLOWER ${CMAKE_BUILD_TYPE} panel_build_config)
  endif()
  # A sanitizer build has no _FORTIFY_SOURCE (the sanitizers check instead),
  # which lintian notes of every program.
  set(panel_sanitized 0)
  if(panel_sanitizer_flags)
    set(panel_sanitized 1)
  endif()
  foreach(check install man changelog deb reproducible source subproject cmake_package)
    add_test(NAME package_${check} COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/package_test.sh
      ${check} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${PANEL_RELEASE_DATE})
    set_tests_properties(package_${check} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
      LABELS package
      ENVIRONMENT "PANEL_PROGRAMS=${panel_programs_text};PANEL_BUILD_CONFIG=${panel_build_config};PANEL_HELPERS=${panel_helpers_text};PANEL_SANITIZED=${panel_sanitized}")
  endforeach()
  # Each builds the project from scratch twice.
  set_tests_properties(package_reproducible package_cmake_package PROPERTIES TIMEOUT 1200)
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
    cmake --build "$2" --target panelgen_panelc >/dev/null
    readelf -d "$2/panelc" | grep -q 'NEEDED.*libstdc++' || { echo "panelc does not load libstdc++"; exit 1; }
    readelf -d "${3}" | grep -q 'NEEDED.*libstdc++' && { echo "the default panelc loads libstdc++"; exit 1; }
    exit 0
  ]=] configure ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/configure-shared-runtime $<TARGET_FILE:panelgen::panelc>)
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
        # And as Debian's hardening-check reads them, where it is installed
        # (its control-flow line is left out: Debian 12's start-up objects
        # carry no such marking).
        if command -v hardening-check >/dev/null; then
          report=$(hardening-check --nocfprotection "$program")
          for line in "Position Independent Executable" "Stack protected" "Read-only relocations" \
                      "Immediate binding"; do
            grep -q "^ $line: yes" <<<"$report" || { echo "$report"; exit 1; }
          done
        fi
      done
    ]=] hardened $<TARGET_FILE:panelgen::panelpas> $<TARGET_FILE:panelgen::panelc>
      $<$<TARGET_EXISTS:panelgen::panel>:$<TARGET_FILE:panelgen::panel>>
      $<$<TARGET_EXISTS:panelgen_panel-terminal>:$<TARGET_FILE:panelgen_panel-terminal>>)
    set_tests_properties(programs_are_hardened PROPERTIES LABELS package)
  endif()
endif()
