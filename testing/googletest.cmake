# GoogleTest for the tests: the system's own, or in a cross build one built
# with the cross compiler from GoogleTest's sources (Debian's `googletest`
# package puts them in /usr/src/googletest).
if(CMAKE_CROSSCOMPILING)
  set(PANEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the cross compiler for the tests")
  if(NOT EXISTS ${PANEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${PANEL_GOOGLETEST_SOURCE}: install the "
      "googletest package, set PANEL_GOOGLETEST_SOURCE, or configure with -DPANEL_TESTS=OFF")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock with GoogleTest")
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest")
  add_subdirectory(${PANEL_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
