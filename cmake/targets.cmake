# How the project's targets are made: the settings every target gets, the
# folders whose headers a target may include, and the hardened linking of
# the installed programs.

# Each folder's headers are included as "FOLDER/name.h". A target does not
# get the project root as an include folder: each library adds, for its own
# folder, a folder in the build tree that holds nothing but a link named
# FOLDER to it. A target so sees the headers of its own folder and of the
# libraries it links, and including any other folder's header fails to
# compile. Where links cannot be made (a Windows host), every folder is
# reachable, and the layering is checked by the other builds only.
function(panel_folder_headers target folder)
  if(CMAKE_HOST_WIN32)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    return()
  endif()
  set(stage ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${stage}/${folder})
    file(MAKE_DIRECTORY ${stage})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${stage}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${stage}>)
endfunction()

# Settings every target of ours gets. FOLDER names the folder whose headers
# the target holds (and so offers to whatever links it).
function(panel_target_settings target)
  cmake_parse_arguments(PARSE_ARGV 1 settings "" "FOLDER" "")
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The folders the build ran in stay out of what it makes (debug
  # information, build IDs), so that two folders give the same bytes.
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                                           -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
  if(settings_FOLDER)
    panel_folder_headers(${target} ${settings_FOLDER})
  endif()
  if(panel_sanitizer_flags)
    target_compile_options(${target} PRIVATE ${panel_sanitizer_flags})
    target_link_options(${target} PRIVATE ${panel_sanitizer_flags})
  else()
    # Checked copies where the compiler knows the sizes; it needs optimizing.
    # Level 3 also checks sizes known only when the program runs; GCC 12
    # has what it needs, and so does glibc, while MinGW-w64 stays at 2.
    if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
      set(fortify_level 3)
    else()
      set(fortify_level 2)
    endif()
    target_compile_definitions(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=${fortify_level}>)
    if(NOT WIN32)
      # A canary in every function with an array or an address taken. On
      # Windows the check lives in libssp, which only optimized builds link.
      target_compile_options(${target} PRIVATE -fstack-protector-strong)
    endif()
    if(MINGW)
      # MinGW-w64 keeps those checked copies (__memcpy_chk and the like) in
      # libssp. Linked after each target that may call them, a static
      # library's included, so that the linker still needs it there.
      target_link_libraries(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:ssp>)
    endif()
  endif()
endfunction()

# panel_library(NAME FOLDER SOURCE... [USES TARGET...] [PRIVATE_USES TARGET...]):
# a static library of one folder; USES are the libraries whose headers its
# own headers include, PRIVATE_USES those only its sources need.
function(panel_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 library "" "" "USES;PRIVATE_USES")
  add_library(${name} STATIC ${library_UNPARSED_ARGUMENTS})
  panel_target_settings(${name} FOLDER ${folder})
  target_link_libraries(${name} PUBLIC ${library_USES} PRIVATE ${library_PRIVATE_USES})
endfunction()

include(CheckLinkerFlag)
check_linker_flag(CXX LINKER:-z,pack-relative-relocs panel_packed_relocations)

# How an installed program is linked: as a distribution hardens it (PIE,
# full RELRO with immediate binding), with the C++ runtime linked in, and
# with no .comment section, which only names the compilers that made the
# objects.
function(panel_program program)
  add_executable(${program} ${ARGN})
  panel_target_settings(${program} FOLDER programs)
  # At the top of the build folder, whichever folder declares them.
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(WIN32)
    # Windows has none of the C++ runtime's DLLs (nor that of the threads
    # library), so everything but the system's own DLLs is linked in.
    target_link_options(${program} PRIVATE -static)
  elseif(PANEL_STATIC)
    set_target_properties(${program} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_link_options(${program} PRIVATE -static)
  elseif(PANEL_STATIC_RUNTIME AND NOT panel_sanitizer_flags)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(NOT WIN32)
    target_link_options(${program} PRIVATE LINKER:-z,relro,-z,now)
    # Less for the dynamic loader to do at every start: no library that
    # nothing uses, the GNU hash table only, and the tables sorted.
    target_link_options(${program} PRIVATE LINKER:--as-needed,--hash-style=gnu,-O1)
    # The relative relocations packed as a bitmap (DT_RELR), where the
    # linker and the C library have it (binutils 2.38, glibc 2.36).
    if(panel_packed_relocations)
      target_link_options(${program} PRIVATE LINKER:-z,pack-relative-relocs)
    endif()
  endif()
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${program}> VERBATIM)
  endif()
endfunction()
