# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS): a
# Debian package's members get the mode 0644 whatever the umask of its
# packer was (see deb_member_modes.pl).
foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND perl ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.pl ${package}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The members of ${package} could not be given the mode 0644")
    endif()
  endif()
endforeach()
