# Run by the build: cmake -DSETTINGS=... -DTEMPLATE=... [-DEXAMPLE=...]
# [-DKEYS=...] -DPAGE=... -P make_man_page.cmake. Writes PAGE from TEMPLATE
# with the values that SETTINGS sets and, if given, the output in EXAMPLE as
# its example and the roff list in KEYS as its keys, and PAGE.gz beside it.
cmake_minimum_required(VERSION 3.21)
include(${SETTINGS})
string(TOUPPER ${PROGRAM} PROGRAM_UPPER)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/text_files.cmake)

set(EXAMPLE_OUTPUT "")
if(EXAMPLE)
  file(READ ${EXAMPLE} example)
  # The field heading has no line end, so the first field comment follows it
  # on its line. The page breaks a line wider than 72 columns (what an
  # 80-column terminal shows after the page's indent) before its last comment.
  panel_lines("${example}" lines)
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    string(FIND "${line}" "  ${FIELD_OPEN}" break_at REVERSE)
    if(width GREATER 72 AND break_at GREATER 0)
      string(SUBSTRING "${line}" 0 ${break_at} head)
      string(SUBSTRING "${line}" ${break_at} -1 tail)
      set(line "${head}\n${tail}")
    endif()
    if(NOT EXAMPLE_OUTPUT STREQUAL "")
      string(APPEND EXAMPLE_OUTPUT "\n")
    endif()
    string(APPEND EXAMPLE_OUTPUT "${line}")
  endforeach()
  panel_restore_semicolons(EXAMPLE_OUTPUT)
endif()
set(PAINT_KEYS "")
if(KEYS)
  file(READ ${KEYS} PAINT_KEYS)
  string(REGEX REPLACE "\n$" "" PAINT_KEYS "${PAINT_KEYS}")
endif()
# Backslashes are roff escapes; none of the examples holds one.
configure_file(${TEMPLATE} ${PAGE} @ONLY)
# configure_file keeps an unchanged page as it was; the build needs it newer
# than what it was made from.
file(TOUCH ${PAGE})
panel_gzip(${PAGE} ${PAGE}.gz)
