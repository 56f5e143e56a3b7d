# toml++ (libtomlplusplus-dev), which reads panel.toml, used as headers only
# so that no library of it is linked, for this system or for a cross build.
# Its folder, /usr/include, holds the build machine's C library too, which
# must never reach a cross compiler: the target sees a folder of its own that
# holds toml++/ alone, as CLI11's does (cross_cli11.cmake).
find_path(PANEL_TOML_INCLUDE toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds toml++'s toml++/ headers")
set(PANEL_TOML_FOUND FALSE)
if(PANEL_TOML_INCLUDE)
  set(panel_toml_only ${PANEL_TOML_INCLUDE})
  if(CMAKE_CROSSCOMPILING)
    set(panel_toml_only ${PROJECT_BINARY_DIR}/toml-include)
    file(MAKE_DIRECTORY ${panel_toml_only})
    file(CREATE_LINK ${PANEL_TOML_INCLUDE}/toml++ ${panel_toml_only}/toml++ SYMBOLIC)
  endif()
  add_library(panel_toml INTERFACE)
  target_include_directories(panel_toml SYSTEM INTERFACE ${panel_toml_only})
  # Headers only, with exceptions: a parse error carries its place.
  target_compile_definitions(panel_toml INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=1)
  set(PANEL_TOML_FOUND TRUE)
endif()
