# Run by the target zip (packaging/zip.cmake) and by the test that makes the
# zip again: cmake -DSETTINGS=BUILD/zip_settings.cmake -DOUTPUT=FILE.zip -P
# make_zip.cmake. Installs the build, stripped, into a folder beside OUTPUT
# and zips it as OUTPUT, the same bytes whatever the folder, the umask, the
# owner or the time.
cmake_minimum_required(VERSION 3.21)
include(${SETTINGS})
set(stage ${OUTPUT}.files)
file(REMOVE_RECURSE ${stage})
# zip adds to a zip that is there.
file(REMOVE ${OUTPUT})
# strip and objcopy write SOURCE_DATE_EPOCH, like ld, as a program's time stamp.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${TOP} --strip
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not install ${BUILD_DIR} into ${stage}")
endif()

# The files alone, in the order of their bytes: unzip makes the folders.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
foreach(file IN LISTS files)
  if(file MATCHES "\\.exe$")
    file(CHMOD ${stage}/${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${stage}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
execute_process(COMMAND ${TOUCH} -d @${EPOCH} ${files} WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not give the files of ${stage} the time ${EPOCH}")
endif()
list(JOIN files "\n" listing)
file(WRITE ${stage}.list "${listing}\n")
# A zip entry keeps its time as a DOS date and time, in local time: the
# entries' are UTC's. -X leaves out the extra fields (owner, the time in
# UTC, access time), -D the folders' entries.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -9 -q ${OUTPUT} -@
  INPUT_FILE ${stage}.list WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "zip could not make ${OUTPUT}")
endif()
