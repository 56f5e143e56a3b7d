// What the painter's fuzzer holds a document to, apart from the keys that
// drive it: the grids a step may change, and the files a save writes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "layout/layout_grid.h"
#include "paint/document.h"

namespace fuzz {

// Whether the two grids hold the same cells, end marks and all.
inline bool same_grid(const layout_grid& a, const layout_grid& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// What a step may change, without the history that a document copy would
// copy along.
struct snapshot {
  layout_grid screen;
  layout_grid marks;
  paint::cell_position cursor;
  long revision;

  explicit snapshot(const paint::document& doc)
      : screen(doc.screen()), marks(doc.marks()), cursor(doc.cursor()), revision(doc.revision()) {}
  bool same_grids(const paint::document& doc) const {
    return same_grid(screen, doc.screen()) && same_grid(marks, doc.marks());
  }
};

// The rows of `grid`, each ended by "|", for a failure's message.
std::string grid_text(const layout_grid& grid);

// The file the painter saves for `grid`.
std::string layout_text(const layout_grid& grid);

// `bytes` loaded as a layout file.
layout_grid load_grid(std::string_view bytes);

// Aborts unless every row of `grid` (`which` names it) holds up to 80 bytes
// that a layout file can hold, without trailing blanks, and nothing after its
// end mark, so that rows compare as whole arrays.
void check_rows(const layout_grid& grid, const char* which);

// Aborts unless the files a save writes for `doc` load back as its screen
// and entry grids, open as the same drawing, and hold the fields that
// doc.fields() tells, each within the screen and in reading order.
void check_saved_files(const paint::document& doc);

}  // namespace fuzz
