#include "programs/panel/screen_files.h"

#include <cerrno>
#include <cctype>
#include <vector>

#include "system/file_io.h"
#include "system/paths.h"

namespace panel {

namespace {

// Whether there is a file `path`: anything stat finds, or cannot tell
// about for any reason but its absence (that one is opened and said).
bool there_is(const std::string& path) {
  file_facts facts;
  return facts_of_path(path.c_str(), facts) || errno != ENOENT;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// `extension` (lower case) with the letters that bit i of `mask` marks
// in upper case.
std::string casing(std::string_view extension, unsigned mask) {
  std::string cased(extension);
  for (std::size_t i = 0; i < cased.size(); ++i) {
    if (mask & (1u << i)) cased[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(cased[i])));
  }
  return cased;
}

// The mask of casing() that gives `cased`'s upper-case letters.
unsigned mask_of(std::string_view cased) {
  unsigned mask = 0;
  for (std::size_t i = 0; i < cased.size(); ++i) {
    if (std::isupper(static_cast<unsigned char>(cased[i]))) mask |= 1u << i;
  }
  return mask;
}

// stem.EXTENSION in the casing `first` when that file is there or no casing
// of it is; else the first casing there is, lower case and upper case
// before the mixed ones.
std::string find_cased(const std::string& stem, std::string_view extension, unsigned first) {
  std::string preferred = stem + "." + casing(extension, first);
  if (there_is(preferred)) return preferred;
  unsigned all = (1u << extension.size()) - 1;
  std::vector<unsigned> masks = {0, all};
  for (unsigned mask = 1; mask < all; ++mask) masks.push_back(mask);
  for (unsigned mask : masks) {
    if (mask == first) continue;
    std::string other = stem + "." + casing(extension, mask);
    if (there_is(other)) return other;
  }
  return preferred;
}

// Whether `name` ends in `extension` (lower case, with its dot) in any case,
// after something more.
bool has_extension(std::string_view name, std::string_view extension) {
  return name.size() > extension.size() &&
         same_letters(name.substr(name.size() - extension.size()), extension);
}

}  // namespace

screen_files screen_files_for(std::string_view name) {
  screen_files files;
  // NAME.scr or NAME.ent, in any case, is a file of the screen NAME.
  std::string_view given_extension;
  bool given_entry = false;
  for (std::string_view extension : {".scr", ".ent"}) {
    if (!has_extension(name, extension)) continue;
    given_extension = name.substr(name.size() - extension.size());
    given_entry = extension == ".ent";
    name.remove_suffix(extension.size());
    break;
  }
  files.stem = name;
  files.folder = folder_to_enter(name);
  files.base = base_name_of(name);
  unsigned given_casing = mask_of(given_extension.empty() ? "" : given_extension.substr(1));
  if (given_entry && given_casing != 0) {
    // NAME.ENT is that file, and its screen the one cased alike, when there is one.
    files.entry = files.stem + std::string(given_extension);
    files.screen = find_cased(files.stem, "scr", given_casing);
    return files;
  }
  // NAME.SCR means that file; NAME, NAME.scr and NAME.ent the screen as it
  // is cased on disk.
  if (given_casing != 0)
    files.screen = files.stem + std::string(given_extension);
  else
    files.screen = find_cased(files.stem, "scr", 0);
  unsigned screen_casing = mask_of(std::string_view(files.screen).substr(files.stem.size() + 1));
  files.entry = find_cased(files.stem, "ent", screen_casing);
  return files;
}

bool names_entry_file(std::string_view path) { return has_extension(path, ".ent"); }

}  // namespace panel
