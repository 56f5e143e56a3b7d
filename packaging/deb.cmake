# cpack -G DEB: a Debian package of both programs and their manual pages.
set(PANEL_MAINTAINER "panel developers <panel-dev@example.org>" CACHE STRING
  "The Maintainer field of the Debian package")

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
code lists the width, column and row of every field in comments.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PANEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A static build depends on no shared library at all.
if(PANEL_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
