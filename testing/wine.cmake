# Runs Windows programs under Wine, for the unit tests of a cross build and
# for the Linux build's runs of the cross-built programs. Each build folder
# has a Wine prefix of its own, and one wineserver that the test fixture
# `wine` starts before the first test and stops after the last: Debian's
# wineserver would otherwise exit with its last client, and every test would
# pay for starting it again.
find_program(PANEL_WINE NAMES wine64 wine PATHS /usr/lib/wine
  DOC "Wine, which runs the Windows programs in the tests")
find_program(PANEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
  DOC "Wine's server, kept running through a test suite")
find_program(PANEL_SETARCH setarch DOC "setarch, to run Wine without address-space randomisation")
if(NOT PANEL_WINE OR NOT PANEL_WINESERVER OR NOT PANEL_SETARCH)
  message(FATAL_ERROR "The tests of the Windows programs run them under Wine: install wine64 "
    "(and setarch from util-linux), or configure without the tests")
endif()

set(PANEL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
# The command that runs a Windows program: `wine-run PROGRAM.exe ARG...`.
set(PANEL_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
configure_file(${PROJECT_SOURCE_DIR}/testing/wine_run.sh.in ${PANEL_WINE_RUN} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

add_test(NAME wine_start COMMAND ${PANEL_WINE_RUN} --start-server)
add_test(NAME wine_stop COMMAND ${PANEL_WINE_RUN} --stop-server)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120 LABELS windows)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60 LABELS windows)
