# The package's documents in share/doc/panelgen: the copyright file in
# Debian's machine-readable format, made from packaging/copyright.in and
# LICENSE, and NEWS.md in Debian's changelog format as changelog.gz. Both
# are made when the project is built, so an edit of a source remakes them.
set(panel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/panelgen)
set(PANEL_MAINTAINER "panel developers <panel-dev@example.org>" CACHE STRING
  "The maintainer named by the Debian package and its changelog")

set(panel_doc_sources ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/copyright.in)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${PROJECT_BINARY_DIR}
    -DPACKAGE=panelgen -DMAINTAINER=${PANEL_MAINTAINER}
    -P ${PROJECT_SOURCE_DIR}/packaging/make_package_docs.cmake
  DEPENDS ${panel_doc_sources} ${PROJECT_SOURCE_DIR}/packaging/make_package_docs.cmake
    ${PROJECT_SOURCE_DIR}/cmake/text_files.cmake ${PROJECT_SOURCE_DIR}/cmake/release_date.cmake
  COMMENT "Making the copyright file and the changelog" VERBATIM)
add_custom_target(panel_package_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${panel_doc_dir})
