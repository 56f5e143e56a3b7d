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
  # The options are the C++ compiler's: a Windows program's version
  # resource is compiled by windres, which takes none of them.
  set(cxx $<COMPILE_LANGUAGE:CXX>)
  target_compile_options(${target} PRIVATE
    $<${cxx}:-Wall> $<${cxx}:-Wextra> $<$<AND:${cxx},$<BOOL:${PANEL_WERROR}>>:-Werror>)
  # The folders the build ran in stay out of what it makes (debug
  # information, build IDs), so that two folders give the same bytes.
  target_compile_options(${target} PRIVATE $<${cxx}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>
                                           $<${cxx}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>)
  if(settings_FOLDER)
    panel_folder_headers(${target} ${settings_FOLDER})
  endif()
  if(panel_sanitizer_flags)
    target_compile_options(${target} PRIVATE "$<${cxx}:${panel_sanitizer_flags}>")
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
    # A canary in every function with an array or an address taken.
    target_compile_options(${target} PRIVATE $<${cxx}:-fstack-protector-strong>)
    if(MINGW)
      # MinGW-w64 keeps the canary's check and those checked copies
      # (__memcpy_chk and the like) in libssp. Linked after each target that
      # may call them, a static library's included, so that the linker still
      # needs it there.
      target_link_libraries(${target} PRIVATE ssp)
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
  if(NOT PANELGEN_BUILD_PROGRAMS)
    # Built for what uses it, as the programs are.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_link_libraries(${name} PUBLIC ${library_USES} PRIVATE ${library_PRIVATE_USES})
endfunction()

include(CheckLinkerFlag)
check_linker_flag(CXX LINKER:-z,pack-relative-relocs panel_packed_relocations)

# panel_version_resource(TARGET PROGRAM DESCRIPTION): the version resource
# that Windows shows in PROGRAM.exe's properties (product, version,
# description, copyright and licence), made from cmake/version.rc.in.
function(panel_version_resource target program description)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence LIMIT_COUNT 1)
  if(NOT copyright OR NOT licence)
    message(FATAL_ERROR "LICENSE names no licence on its first line or no Copyright line")
  endif()
  string(REPLACE "\"" "\"\"" DESCRIPTION "${description}")
  set(PROGRAM ${program})
  set(COPYRIGHT "${copyright}")
  set(LICENCE "${licence}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${PROJECT_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/${program}.rc)
endfunction()

# panel_program(NAME DESCRIPTION TEXT SOURCE...): the installed program
# NAME. Its target is panelgen_NAME, so that a project that takes this one
# in keeps every name of its own (a target `panel` of its own among them);
# that project, the tests and the installed package name it panelgen::NAME.
# DESCRIPTION says in a line what the program does (the Windows version
# resource shows it). It is linked as a distribution hardens it (PIE, full
# RELRO with immediate binding), with the C++ runtime linked in, and with no
# .comment section, which only names the compilers that made the objects.
# Without PANELGEN_BUILD_PROGRAMS it is built only for what needs it (a
# panel_add_screens step, say).
function(panel_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "DESCRIPTION" "")
  if(NOT program_DESCRIPTION)
    message(FATAL_ERROR "panel_program(${name}): say what it does with DESCRIPTION")
  endif()
  set(program panelgen_${name})
  add_executable(${program} ${program_UNPARSED_ARGUMENTS})
  add_executable(panelgen::${name} ALIAS ${program})
  panel_target_settings(${program} FOLDER programs)
  # At the top of the build folder, whichever folder declares them.
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    OUTPUT_NAME ${name} EXPORT_NAME ${name})
  if(NOT PANELGEN_BUILD_PROGRAMS)
    set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  set(stamped)
  if(WIN32)
    # Windows has none of the C++ runtime's DLLs (nor that of the threads
    # library), so everything but the system's own DLLs is linked in.
    target_link_options(${program} PRIVATE -static)
    # What Windows' loader offers to harden a program: it may be loaded at
    # any address, a 64-bit one too, and its data is never run.
    target_link_options(${program} PRIVATE LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
    # ld writes SOURCE_DATE_EPOCH as the time stamp of the PE header where
    # it would write the time of the link, and objcopy keeps it so.
    set(stamped ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PANEL_SOURCE_DATE_EPOCH})
    set_target_properties(${program} PROPERTIES CXX_LINKER_LAUNCHER "${stamped}")
    panel_version_resource(${program} ${name} "${program_DESCRIPTION}")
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
      COMMAND ${stamped} ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${program}> VERBATIM)
  endif()
endfunction()
