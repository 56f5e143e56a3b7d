// Paths as this system writes them: which characters end a folder's name,
// and the one way to split a path into its folder and its last part.
#pragma once

#include <string_view>

// The characters that end a folder's name in a path: '/', and on Windows '\'.
#ifdef _WIN32
inline constexpr std::string_view folder_separators = "/\\";
#else
inline constexpr std::string_view folder_separators = "/";
#endif

// The folder part of `path` with its separator ("sub/" of "sub/form"), ""
// for a name without one: what a name in the same folder is put after.
std::string_view folder_of(std::string_view path);

// The last part of `path`, after its folder: "form" of "sub/form".
std::string_view base_name_of(std::string_view path);

// The folder part of `path` as `cd` takes it: without its separator ("sub"
// of "sub/form"), but the root of a file system kept whole ("/" of "/form",
// on Windows "C:\" of "C:\form"); "" for a name without a folder.
std::string_view folder_to_enter(std::string_view path);
