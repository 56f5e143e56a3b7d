// The form runtime that `panel runtime` writes: the C and Pascal sources in
// this folder, built into the program so that nothing needs installing.
//
// runtime/ owns those sources, the host programs' side of the field masks
// (each language's copy of the rule in emit/field_masks.h). It uses
// nothing else of the project.
#pragma once

#include <span>
#include <string_view>

// One source file of the runtime, as this folder holds it (lines ending in
// a bare line feed).
struct runtime_file {
  const char* name;
  std::string_view text;
};

// The files of the runtime for `language`, "c" or "pascal"; none for any
// other.
std::span<const runtime_file> runtime_files(std::string_view language);
