# Helpers for the build's scripts that make documents from text files.

# panel_gzip(SOURCE TARGET): TARGET becomes SOURCE compressed as Debian asks
# for documentation, with gzip -9n: the best compression, and neither the
# file's name nor its time stored, so that the same text gives the same bytes.
function(panel_gzip source target)
  find_program(PANEL_GZIP gzip REQUIRED)
  execute_process(COMMAND ${PANEL_GZIP} -9n -c ${source} OUTPUT_FILE ${target}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${target})
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# panel_lines(TEXT LINES): LINES becomes the list of TEXT's lines, empty ones
# included. A list would split at semicolons, so in the lines each stands as
# the byte PANEL_SEMICOLON; panel_restore_semicolons turns them back.
string(ASCII 31 PANEL_SEMICOLON)
function(panel_lines text out_lines)
  string(REPLACE ";" "${PANEL_SEMICOLON}" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_lines} "${text}" PARENT_SCOPE)
endfunction()

function(panel_restore_semicolons variable)
  string(REPLACE "${PANEL_SEMICOLON}" ";" text "${${variable}}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
