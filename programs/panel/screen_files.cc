#include "programs/panel/screen_files.h"

#include "system/paths.h"

namespace panel {

screen_files screen_files_for(std::string_view name) {
  constexpr std::string_view screen_extension = ".scr";
  if (name.size() > screen_extension.size() && name.ends_with(screen_extension))
    name.remove_suffix(screen_extension.size());
  screen_files files;
  files.stem = name;
  files.folder = folder_to_enter(name);
  files.base = base_name_of(name);
  files.screen = files.stem + ".scr";
  files.entry = files.stem + ".ent";
  return files;
}

}  // namespace panel
