#include "inspect/layout_file.h"

#include <algorithm>

#include "charset/utf8_input.h"

namespace inspect {

load_record::load_record() = default;

void load_record::stored(int row, int column, std::uint64_t offset, std::size_t count) {
  std::uint64_t* cells = cells_.offsets[row - 1] + column - 1;
  for (std::size_t i = 0; i < count; ++i) cells[i] = offset + i;
  filled_[row - 1] = column - 1 + static_cast<int>(count);
}

void load_record::tabbed(int row, int column, int last_column, std::uint64_t offset) {
  std::fill(cells_.offsets[row - 1] + column - 1, cells_.offsets[row - 1] + last_column, offset);
  filled_[row - 1] = last_column;
}

void load_record::line_ended(int, std::uint64_t offset) {
  line_feeds_.push_back(offset);
  line_wrapped_ = false;
}

void load_record::wrapped(int row, std::uint64_t offset) {
  // A line of 200 columns wraps twice; it is one long line.
  if (!line_wrapped_) wraps_.push_back({row, offset});
  line_wrapped_ = true;
}

void load_record::stopped(load_end why, std::uint64_t offset) {
  end_ = why;
  end_offset_ = offset;
}

file_position layout_file::position_of(std::uint64_t offset) const {
  auto after = std::lower_bound(line_feeds.begin(), line_feeds.end(), offset);
  std::uint64_t line_start = after == line_feeds.begin() ? 0 : *(after - 1) + 1;
  std::uint64_t line = static_cast<std::uint64_t>(after - line_feeds.begin()) + 1;
  if (columns == column_unit::bytes) return {line, offset - line_start + 1};
  std::string_view text = head;
  if (line_start == 0 && text.starts_with(cp437::utf8_byte_order_mark)) {
    if (offset < cp437::utf8_byte_order_mark.size()) return {1, 1};
    line_start = cp437::utf8_byte_order_mark.size();
  }
  if (line_start >= text.size()) return {line, offset - line_start + 1};
  text.remove_prefix(line_start);
  std::uint64_t in_head = std::min<std::uint64_t>(offset - line_start, text.size());
  return {line, cp437::utf8_characters_before(text, in_head) + (offset - line_start - in_head) + 1};
}

namespace {

// Hands the loader what `source` gives and keeps the first bytes of it.
class keeping_source final : public byte_source {
 public:
  keeping_source(byte_source& source, std::string& kept, std::size_t limit)
      : source_(source), kept_(kept), limit_(limit) {}

  std::size_t read(char* buffer, std::size_t size) override {
    if (ended_) return 0;
    std::size_t count = source_.read(buffer, size);
    if (count == 0) ended_ = true;
    keep(buffer, count);
    return count;
  }

  // Reads on until the limit is kept or the source ends.
  void read_to_limit() {
    char buffer[4096];
    while (!ended_ && kept_.size() < limit_) read(buffer, std::min(sizeof buffer, limit_ - kept_.size()));
  }

  // Whether everything the source holds was kept.
  bool kept_all() { return ended_ && !dropped_; }

 private:
  void keep(const char* bytes, std::size_t count) {
    std::size_t room = limit_ - kept_.size();
    kept_.append(bytes, std::min(room, count));
    dropped_ |= count > room;
  }

  byte_source& source_;
  std::string& kept_;
  std::size_t limit_;
  bool ended_ = false;
  bool dropped_ = false;
};

}  // namespace

void load_layout_file(layout_file& file, byte_source& source, std::size_t limit) {
  keeping_source keeping(source, file.head, limit);
  load_layout(file.grid, keeping, file.record);
  keeping.read_to_limit();
  // A file that ends exactly at the limit is only known to be whole once one
  // more read finds nothing.
  if (file.head.size() == limit) {
    char probe;
    keeping.read(&probe, 1);
  }
  file.whole = keeping.kept_all();
  file.columns = cp437::is_utf8_text(file.head, !file.whole) ? column_unit::characters
                                                              : column_unit::bytes;
  // The loader met every line feed before where it stopped; head holds the
  // ones after.
  file.line_feeds = file.record.line_feeds();
  std::uint64_t from = file.line_feeds.empty() ? 0 : file.line_feeds.back() + 1;
  for (std::uint64_t i = from; i < file.head.size(); ++i) {
    if (file.head[i] == '\n') file.line_feeds.push_back(i);
  }
}

}  // namespace inspect
