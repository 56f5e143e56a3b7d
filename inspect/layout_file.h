// A layout file loaded for inspection: its grid, where each cell came from,
// and its first bytes, for the checks that look past what the loader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layout/byte_source.h"
#include "layout/layout_grid.h"
#include "layout/load_layout.h"

namespace inspect {

// Cells that no byte filled.
inline constexpr std::uint64_t no_offset = UINT64_MAX;

// A place in a file as editors and compilers count it, from 1: LINE is the
// number of line feeds before the byte plus one, COLUMN the number of
// characters before it on its line plus one (a tab and a carriage return
// count one each). In a code page 437 file a character is a byte; in a UTF-8
// file it is what the bytes decode to, as gcc's default column unit counts
// but for its tab stops, and a byte-order mark counts none.
struct file_position {
  std::uint64_t line;
  std::uint64_t column;

  bool operator==(const file_position&) const = default;
};

// What load_layout reported: where each cell's byte stood in the file,
// where rows wrapped and where loading stopped.
class load_record final : public load_observer {
 public:
  load_record();

  // The offset of the byte that filled the cell (for the blanks of a tab,
  // the tab's); no_offset when nothing filled it.
  std::uint64_t cell_offset(int row, int column) const {
    return column <= filled_[row - 1] ? cells_.offsets[row - 1][column - 1] : no_offset;
  }
  // How many cells the loader filled in `row`, zero bytes and all.
  int filled(int row) const { return filled_[row - 1]; }
  // Every line feed the loader met, in file order.
  const std::vector<std::uint64_t>& line_feeds() const { return line_feeds_; }
  // The first byte of each line that went past the end of a full row, and
  // that row; once per line.
  struct wrap {
    int row;
    std::uint64_t offset;
  };
  const std::vector<wrap>& wraps() const { return wraps_; }
  load_end end() const { return end_; }
  std::uint64_t end_offset() const { return end_offset_; }

  void stored(int row, int column, std::uint64_t offset, std::size_t count) override;
  void tabbed(int row, int column, int last_column, std::uint64_t offset) override;
  void line_ended(int row, std::uint64_t offset) override;
  void wrapped(int row, std::uint64_t offset) override;
  void stopped(load_end why, std::uint64_t offset) override;

 private:
  // The offsets of the filled cells; the loader fills each row from its
  // first cell on, so those past filled() are never written, and setting
  // them all first would cost more than loading.
  struct offset_table {
    offset_table() {}  // left unset
    offset_table(const offset_table& other) { *this = other; }
    offset_table& operator=(const offset_table& other) {
      // Bytes copied as bytes, the unset ones too.
      std::memcpy(offsets, other.offsets, sizeof offsets);
      return *this;
    }
    std::uint64_t offsets[screen_rows][screen_columns];
  };
  offset_table cells_;
  int filled_[screen_rows] = {};
  std::vector<std::uint64_t> line_feeds_;
  std::vector<wrap> wraps_;
  bool line_wrapped_ = false;
  load_end end_ = load_end::end_of_input;
  std::uint64_t end_offset_ = 0;
};

// How far past what the loader needs a file is read: enough for any real
// drawing, and a file of gigabytes costs no more.
inline constexpr std::size_t read_limit = 256 * 1024;

// What a column of a layout_file is.
enum class column_unit {
  bytes,       // code page 437, or UTF-8 made into it: each byte is a character
  characters,  // the file is UTF-8 text (cp437::is_utf8_text) read byte for byte
};

struct layout_file {
  std::string name;      // as findings name it, e.g. "form.scr"
  std::string head;      // the file's first bytes, at most the read limit
  bool whole = false;    // head holds all of the file
  layout_grid grid;      // as load_layout filled it
  load_record record;    // where its cells came from
  std::vector<std::uint64_t> line_feeds;  // every line feed of head and of what was loaded
  // Judged from head when loaded: characters when head is UTF-8 text.
  column_unit columns = column_unit::bytes;

  // The place of the byte at `offset`, which lies in head or in what the
  // loader read: of the character that holds it, counted as `columns` says.
  // Past head, which only a file of more than the read limit has, bytes
  // count one each.
  file_position position_of(std::uint64_t offset) const;
};

// Loads `file.grid` from `source` with load_layout, keeping the first
// `limit` bytes in `file.head`, reading on up to the limit after the loader
// stopped.
void load_layout_file(layout_file& file, byte_source& source, std::size_t limit = read_limit);

}  // namespace inspect
