#include "programs/panel/screen_files.h"

namespace panel {

screen_files screen_files_for(std::string_view name) {
  constexpr std::string_view screen_extension = ".scr";
  if (name.size() > screen_extension.size() && name.ends_with(screen_extension))
    name.remove_suffix(screen_extension.size());
  screen_files files;
  files.stem = name;
  std::size_t slash = name.rfind('/');
  files.base = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
  files.screen = files.stem + ".scr";
  files.entry = files.stem + ".ent";
  return files;
}

}  // namespace panel
