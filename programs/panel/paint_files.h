// The files of `panel paint`: opening NAME.scr and NAME.ent, and saving them
// back as DOS text the safe way, with a backup of what was there first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/checks.h"
#include "layout/layout_grid.h"
#include "paint/document.h"
#include "programs/panel/screen_files.h"

namespace panel {

struct painted_files {
  screen_files names;
  bool screen_existed = false;
  bool entry_existed = false;
  layout_grid screen;  // as load_layout filled them
  layout_grid entry;
  // What saving will drop or reshape of what the files held, one line each;
  // asked about before the first save.
  std::vector<std::string> changes_on_save;
  bool saved_once = false;
};

// Opens the screen and entry files of NAME; a file that does not exist
// starts empty. On failure says why and returns nothing, with `status` the
// command's exit status.
std::optional<painted_files> open_painted_files(std::string_view name, int& status);

// The panel check findings for the files as saving the document would write
// them: each at the cell of its line and column.
std::vector<inspect::finding> check_painted(const painted_files& files, const paint::document& doc);

// Writes the document's screen to NAME.scr and, when it marks a field or the
// entry file existed, its entry grid to NAME.ent. The first save of an
// existing file keeps its old content as NAME.scr~ (NAME.ent~). Returns the
// one-line result for the status line; `saved` tells whether all went well.
std::string save_painted_files(painted_files& files, const paint::document& doc, bool& saved);

}  // namespace panel
