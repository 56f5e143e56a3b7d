# cpack -G DEB: a Debian package of the programs, their manual pages, the
# copyright file and the changelog, made the same, byte for byte, every
# time: file times come from SOURCE_DATE_EPOCH, which defaults to the
# release date (see packaging/cpack_settings.cmake.in).
include(${PROJECT_SOURCE_DIR}/cmake/release_date.cmake)
panel_release_time(${PANEL_RELEASE_DATE} PANEL_RELEASE_EPOCH release_rfc2822)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panelgen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "panel developers")
set(CPACK_PACKAGE_CONTACT "${PANEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generate Pascal and C code that paints a drawn text-mode screen")
set(CPACK_PACKAGE_DESCRIPTION
"panelpas and panelc turn a text-mode screen drawn in a DOS text file
(NAME.scr, up to 25 lines of 80 columns) into source code: panelpas writes
a Pascal include file with a procedure that paints the screen with GoToXY
and Write, panelc a C header with a function that paints it with gotoxy and
cputs. When an entry file (NAME.ent) marks the data fields, the generated
code lists the width, column and row of every field in comments.
panel, their companion, shows a drawing as they read it (panel show) and
tells what will go wrong before they run (panel check).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A native package: its version is the project's, with no Debian revision.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PANEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A fully static build depends on no shared library at all.
if(PANEL_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES TRUE)
# The folders the install makes are 0755 whatever the umask of whoever
# packs: under 0002 they would be 0775, another package and one lintian
# rejects (non-standard-dir-perm).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${panel_directory_permissions})
# And its members' modes too, which cpack takes from the umask.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_post_build.cmake)

# The source package holds what git tracks, and nothing else: made by
# cmake --build BUILD --target source_package with git archive. cpack's
# own source package would take in whatever lies in the tree (a stray
# note, a packager's build folder), so it refuses (cpack_settings.cmake.in).
find_package(Git QUIET)
add_custom_target(source_package
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGIT=${GIT_EXECUTABLE}
    -DPREFIX=panelgen-${PROJECT_VERSION}/ -DOUTPUT=${PROJECT_BINARY_DIR}/panelgen-${PROJECT_VERSION}.tar.gz
    -P ${PROJECT_SOURCE_DIR}/packaging/source_package.cmake
  VERBATIM)

configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack_settings.cmake.in
  ${PROJECT_BINARY_DIR}/CPackSettings.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSettings.cmake)
include(CPack)
