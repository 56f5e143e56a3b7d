# panel_add_screens(TARGET target SCREENS a.scr ... [LANG c|pascal]
#                   [FIELDS comments|data|both|none|...] [OUTPUT_DIR dir])
# makes each screen's code when TARGET is built, with panel generate: for
# a.scr (and a.ent beside it, when there is one) the C header a.h or the
# Pascal include file a.inc in OUTPUT_DIR (by default the calling folder's
# build folder, screens/ in it), which is added to TARGET's sources and
# its folder to TARGET's include folders (a custom target gets the sources
# alone). panel generate writes a Make rule beside each output (a.h.d),
# which Make and Ninja read as the step's depfile, so the code is made
# again exactly when the screen or its entry file changes, or when an entry
# file is made beside a screen that had none.
#
# The same function serves the installed package (panelgenConfig.cmake
# includes it, and panelgen::panel is the installed program) and a project
# that takes this one in with add_subdirectory or FetchContent (the
# top-level CMakeLists.txt includes it, and panelgen::panel is the program
# built there, built first).
#
# Relative screen names are taken from the calling folder, a relative
# OUTPUT_DIR from its build folder. FIELDS goes to --fields as it is, so
# that panel itself says which values it takes. No panel.toml is read
# (--no-config): the arguments say all there is, and a project file would
# be a prerequisite that no depfile names.
function(panel_add_screens)
  cmake_parse_arguments(PARSE_ARGV 0 screens "" "TARGET;LANG;FIELDS;OUTPUT_DIR" "SCREENS")
  if(screens_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "panel_add_screens: unknown arguments: ${screens_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT screens_TARGET)
    message(FATAL_ERROR "panel_add_screens: TARGET names the target the screens' code is for")
  endif()
  if(NOT TARGET ${screens_TARGET})
    message(FATAL_ERROR "panel_add_screens: there is no target ${screens_TARGET}; "
      "create it first, in this folder")
  endif()
  if(NOT screens_SCREENS)
    message(FATAL_ERROR "panel_add_screens(TARGET ${screens_TARGET}): SCREENS names no screen file")
  endif()
  if(NOT TARGET panelgen::panel)
    message(FATAL_ERROR "panel_add_screens: this panelgen has no panel (panelgen::panel), "
      "which makes the screens' code; panel is built where CLI11, toml++ and ncursesw are found")
  endif()
  if(NOT DEFINED screens_LANG)
    set(screens_LANG c)
  endif()
  if(screens_LANG STREQUAL "c")
    set(extension .h)
  elseif(screens_LANG STREQUAL "pascal")
    set(extension .inc)
  else()
    message(FATAL_ERROR "panel_add_screens: LANG is '${screens_LANG}'; it takes c or pascal")
  endif()
  set(fields)
  if(DEFINED screens_FIELDS)
    set(fields --fields=${screens_FIELDS})
  endif()
  if(NOT screens_OUTPUT_DIR)
    set(screens_OUTPUT_DIR screens)
  endif()
  cmake_path(ABSOLUTE_PATH screens_OUTPUT_DIR BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    NORMALIZE OUTPUT_VARIABLE output_dir)
  file(MAKE_DIRECTORY ${output_dir})

  set(outputs)
  foreach(screen IN LISTS screens_SCREENS)
    # NAME stands for NAME.scr, as it does for panel generate.
    if(NOT screen MATCHES "\\.scr$")
      string(APPEND screen .scr)
    endif()
    cmake_path(ABSOLUTE_PATH screen BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(GET screen STEM LAST_ONLY stem)
    set(output ${output_dir}/${stem}${extension})
    if(output IN_LIST outputs)
      message(FATAL_ERROR "panel_add_screens: two screens named ${stem} would both be written to "
        "${output}; give them an OUTPUT_DIR each")
    endif()
    list(APPEND outputs ${output})
    # The entry file is no prerequisite here: the depfile names it when it
    # is there, and the screen's folder when it is not.
    add_custom_command(OUTPUT ${output}
      COMMAND panelgen::panel generate --no-config --lang=${screens_LANG} ${fields}
        --output=${output} --depfile=${output}.d ${screen}
      DEPENDS ${screen}
      DEPFILE ${output}.d
      COMMENT "Generating ${stem}${extension} from ${stem}.scr"
      VERBATIM)
  endforeach()
  target_sources(${screens_TARGET} PRIVATE ${outputs})
  # A custom target (one that runs a Pascal compiler, say) compiles nothing
  # itself and has no include folders: it gets the files made before it runs.
  get_target_property(type ${screens_TARGET} TYPE)
  if(NOT type STREQUAL "UTILITY")
    target_include_directories(${screens_TARGET} PRIVATE ${output_dir})
  endif()
endfunction()
