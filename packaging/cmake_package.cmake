# The CMake package, in LIBDIR/cmake/panelgen, where find_package(panelgen)
# looks below the prefix: the programs as imported targets named as a
# project that takes this one in names them (panelgen::panel and the
# others), the version file (a 1.x asks for any 1.y at least as new), and
# panel_add_screens.
include(CMakePackageConfigHelpers)
set(panel_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/panelgen)
install(EXPORT panelgen_programs NAMESPACE panelgen:: FILE panelgenTargets.cmake
  DESTINATION ${panel_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/panelgenConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/panelgenConfig.cmake
  ${PROJECT_BINARY_DIR}/panelgenConfigVersion.cmake ${PROJECT_SOURCE_DIR}/cmake/panel_add_screens.cmake
  DESTINATION ${panel_cmake_dir})
