/*
 * Walks folders to find the .scr files that glob patterns name, and checks and fills in depfile
 * path patterns. Each glob is split at '/' and matched one part per folder level, and every glob
 * adds to the same vector, so duplicates are removed only once all have run. Expansion copies an
 * unknown {word} through unchanged, so only the separate check reports one.
 */
#include "programs/panel/project_screens.h"

#include <algorithm>
#include <system_error>

namespace panel {

namespace {

namespace fs = std::filesystem;

// Whether `name` matches the glob part `part` (* and ?).
bool part_matches(std::string_view part, std::string_view name) {
  if (part.empty()) return name.empty();
  if (part.front() == '*') {
    // Tries every length for the star, from nothing to the whole rest: "*.scr" matches "a.scr"
    // once one character is skipped.
    for (std::size_t skipped = 0; skipped <= name.size(); ++skipped) {
      if (part_matches(part.substr(1), name.substr(skipped))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (part.front() != '?' && part.front() != name.front()) return false;
  return part_matches(part.substr(1), name.substr(1));
}

std::vector<std::string> parts_of(std::string_view glob) {
  std::vector<std::string> parts;
  while (!glob.empty()) {
    std::size_t end = glob.find('/');
    std::string_view part = glob.substr(0, end);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    glob.remove_prefix(end + 1);
  }
  return parts;
}

// Adds to `found` what parts[at...] match in `folder`, named from `shown`.
void match_in(const fs::path& folder, const std::string& shown, const std::vector<std::string>& parts,
              std::size_t at, std::vector<std::string>& found) {
  // Reached when a glob is empty or ends in `**`, which therefore adds no files.
  if (at == parts.size()) return;
  const std::string& part = parts[at];
  bool last = at + 1 == parts.size();
  std::error_code error;
  if (part == "**") {
    // First lets `**` stand for no folder; the loop then keeps `at` unchanged, so it can span
    // further levels.
    match_in(folder, shown, parts, at + 1, found);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      std::string name = entry.path().filename().generic_string();
      if (name.front() != '.' && entry.is_directory(error))
        match_in(entry.path(), shown + name + "/", parts, at, found);
    }
    return;
  }
  // With `error` passed, a folder that cannot be opened yields no entries instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().generic_string();
    if (name.front() == '.' && part.front() != '.') continue;
    if (!part_matches(part, name)) continue;
    if (!last) {
      if (entry.is_directory(error)) match_in(entry.path(), shown + name + "/", parts, at + 1, found);
    } else if (name.size() > 4 && name.ends_with(".scr") && !entry.is_directory(error)) {
      found.push_back(shown + name);
    }
  }
}

}  // namespace

std::vector<std::string> screens_matching(const fs::path& folder, const std::vector<std::string>& globs) {
  std::vector<std::string> found;
  for (const std::string& glob : globs) match_in(folder, "", parts_of(glob), 0, found);
  // unique drops only neighbouring duplicates, so the sort must come first.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void check_depfile_pattern(const std::string& pattern, const std::function<void(const std::string&)>& fail) {
  if (pattern.empty()) fail("is empty");
  for (std::size_t at = pattern.find('{'); at != std::string::npos; at = pattern.find('{', at + 1)) {
    std::size_t end = pattern.find('}', at);
    // Without a closing brace the word runs to the pattern's end, so "a{stem" reports "{stem".
    std::string_view word = std::string_view(pattern).substr(at, end == std::string::npos ? end : end - at + 1);
    if (word != "{stem}" && word != "{output}")
      fail("holds '" + std::string(word) + "'; it knows {stem} and {output}");
  }
}

std::string expand_depfile_pattern(std::string_view pattern, std::string_view stem, std::string_view output) {
  std::string path;
  // Inserted text is not scanned again, so a stem containing "{output}" stays as it is.
  while (!pattern.empty()) {
    if (pattern.starts_with("{stem}")) {
      path += stem;
      pattern.remove_prefix(6);
    } else if (pattern.starts_with("{output}")) {
      path += output;
      pattern.remove_prefix(8);
    } else {
      path += pattern.front();
      pattern.remove_prefix(1);
    }
  }
  return path;
}

}  // namespace panel
