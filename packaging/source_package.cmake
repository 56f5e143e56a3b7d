# Makes the source package from what git tracks and nothing else: run by
# the source_package target as
#   cmake -DSOURCE_DIR=DIR -DGIT=GIT -DPREFIX=NAME/ -DOUTPUT=FILE.tar.gz -P source_package.cmake
# git archive packs the commit checked out, with its time as every file's,
# so the package is the same bytes however often and wherever it is made.
if(NOT GIT)
  message(FATAL_ERROR "The source package is made by git archive, and git is not found")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --verify --quiet HEAD
  RESULT_VARIABLE not_a_checkout OUTPUT_QUIET ERROR_QUIET)
if(not_a_checkout)
  message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout with a commit: the source package "
    "holds what git tracks, and here nothing is tracked")
endif()
# Edits not committed are not in the package; say which.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no .
  OUTPUT_VARIABLE changed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(changed)
  message(WARNING "The source package holds the last commit; these changes are not in it:\n${changed}")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} archive --format=tar.gz --prefix=${PREFIX}
    --output=${OUTPUT} HEAD
  RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "git archive did not make ${OUTPUT}")
endif()
message(STATUS "Made ${OUTPUT}")
