// What the painter keeps when a signal ends it with unsaved changes,
// NAME.scr.save and NAME.ent.save beside the drawing's files, and how the
// next painter on the drawing finds them.
#pragma once

#include <optional>
#include <string>

#include "layout/layout_grid.h"
#include "paint/document.h"
#include "programs/panel/paint_files.h"

namespace panel {

// The file beside `file` that keeps its unsaved grid: FILE.save.
std::string recovery_name(const std::string& file);

// Keeps the document's grids in NAME.scr.save and, when saving writes the
// entry file, NAME.ent.save (else a NAME.ent.save of an earlier run is
// removed, as it belongs to no screen kept now), each in the form its file
// is saved in. Returns the sentence that tells where they are, or why not.
std::string keep_unsaved_changes(const painted_files& files, const paint::document& doc);

// What the recovery files of a drawing hold.
struct recovery_files {
  std::string screen_name;  // NAME.scr.save
  std::string entry_name;   // NAME.ent.save; "" when there is none
  layout_grid screen;
  layout_grid entry;        // when there is an entry_name
};

// The recovery files of `files` when NAME.scr.save is a regular file newer
// than NAME.scr, or NAME.scr is not there; nothing otherwise, or when they
// cannot be read, which `why` then tells in one line.
std::optional<recovery_files> find_recovery(const painted_files& files, std::string& why);

}  // namespace panel
