# Proof that the layering holds: each probe is one source file that includes
# one header, compiled as a target that links one library. The build must
# refuse the probes that reach into a folder their library does not use, and
# take the ones that stay within it (which shows the refusals are about the
# folder, not a broken probe).
#   panel_layering_probe(NAME LIBRARY HEADER ALLOWED|REFUSED)
function(panel_layering_probe name library header verdict)
  set(source ${PROJECT_BINARY_DIR}/layering/${name}.cc)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(layering_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  panel_target_settings(layering_${name})
  target_link_libraries(layering_${name} PRIVATE ${library})
  add_test(NAME layering/${name}
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target layering_${name})
  set_tests_properties(layering/${name} PROPERTIES LABELS layering RESOURCE_LOCK build_tree
    TIMEOUT 120)
  if(verdict STREQUAL "REFUSED")
    # As g++ and as clang++ say it.
    set_tests_properties(layering/${name} PROPERTIES PASS_REGULAR_EXPRESSION
      "${header}: No such file or directory;'${header}' file not found")
  endif()
endfunction()

panel_layering_probe(charset_alone panel_charset charset/cp437.h ALLOWED)
panel_layering_probe(charset_below_layout panel_charset layout/layout_grid.h REFUSED)
panel_layering_probe(layout_below_emit panel_layout emit/output_dialect.h REFUSED)
panel_layering_probe(emit_uses_layout panel_emit layout/layout_grid.h ALLOWED)
panel_layering_probe(emit_below_inspect panel_emit inspect/checks.h REFUSED)
panel_layering_probe(inspect_uses_emit panel_inspect emit/identifier.h ALLOWED)
panel_layering_probe(inspect_beside_system panel_inspect system/file_io.h REFUSED)
panel_layering_probe(paint_uses_layout panel_paint layout/layout_grid.h ALLOWED)
panel_layering_probe(paint_beside_system panel_paint system/output_file.h REFUSED)
panel_layering_probe(paint_below_programs panel_paint programs/generate_screen_source.h REFUSED)
panel_layering_probe(paint_beside_inspect panel_paint inspect/checks.h REFUSED)
panel_layering_probe(system_below_programs panel_system programs/exit_status.h REFUSED)
if(TARGET panel_terminal)
  panel_layering_probe(terminal_beside_system panel_terminal system/file_io.h REFUSED)
endif()
