# CLI11 for a cross build. It is headers only, so the build machine's copy
# (libcli11-dev) serves any target; but its folder, /usr/include, holds the
# build machine's C library too, which must never reach the cross compiler.
# The target sees a folder of its own that holds CLI/ alone.
find_path(PANEL_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds CLI11's CLI/ headers")
set(CLI11_FOUND FALSE)
if(PANEL_CLI11_INCLUDE)
  set(panel_cli11_only ${PROJECT_BINARY_DIR}/cli11-include)
  file(MAKE_DIRECTORY ${panel_cli11_only})
  file(CREATE_LINK ${PANEL_CLI11_INCLUDE}/CLI ${panel_cli11_only}/CLI SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${panel_cli11_only})
  set(CLI11_FOUND TRUE)
endif()
