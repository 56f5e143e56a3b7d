#include "system/paths.h"

// The parts are cut without substr(), whose check of its position (never
// out of range here) would bring the C++ runtime's exceptions into the
// generators.
std::string_view folder_of(std::string_view path) {
  std::size_t separator = path.find_last_of(folder_separators);
  if (separator == std::string_view::npos) return {};
  return {path.data(), separator + 1};
}

std::string_view base_name_of(std::string_view path) {
  std::size_t folder = folder_of(path).size();
  return {path.data() + folder, path.size() - folder};
}

std::string_view folder_to_enter(std::string_view path) {
  std::string_view folder = folder_of(path);
  if (folder.empty()) return folder;
  std::string_view bare(folder.data(), folder.size() - 1);
  // A root has nothing left without its separator, or only a drive letter.
  bool root = bare.empty() || (folder_separators.size() > 1 && bare.size() == 2 && bare[1] == ':');
  return root ? folder : bare;
}
