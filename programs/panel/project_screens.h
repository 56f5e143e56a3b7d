// The two patterns of a project file: the globs of `screens`, and the path
// pattern of `depfile`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace panel {

// The screen files under `folder` that `globs` match, each as from `folder`
// with '/' between its parts, sorted, each once. A glob's parts are matched
// one by one: `*` stands for any characters and `?` for one, neither a '/';
// a part `**` for any number of folders. Only files ending in .scr are
// taken, and no name that starts with '.' unless its part does.
std::vector<std::string> screens_matching(const std::filesystem::path& folder,
                                          const std::vector<std::string>& globs);

// Calls `fail` with what is wrong with the depfile pattern `pattern` (it
// knows {stem} and {output} alone, and must not be empty).
void check_depfile_pattern(const std::string& pattern, const std::function<void(const std::string&)>& fail);

// `pattern` with {stem} and {output} replaced.
std::string expand_depfile_pattern(std::string_view pattern, std::string_view stem, std::string_view output);

}  // namespace panel
