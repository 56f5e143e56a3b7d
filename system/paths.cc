#include "system/paths.h"

std::string_view folder_of(std::string_view path) {
  std::size_t separator = path.find_last_of(folder_separators);
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

std::string_view base_name_of(std::string_view path) { return path.substr(folder_of(path).size()); }

std::string_view folder_to_enter(std::string_view path) {
  std::string_view folder = folder_of(path);
  if (folder.empty()) return folder;
  std::string_view bare = folder.substr(0, folder.size() - 1);
  // A root has nothing left without its separator, or only a drive letter.
  bool root = bare.empty() || (folder_separators.size() > 1 && bare.size() == 2 && bare[1] == ':');
  return root ? folder : bare;
}
