#include "inspect/drawing_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "charset/cp437.h"
#include "charset/shown_text.h"
#include "charset/utf8_input.h"
#include "layout/layout_grid.h"

namespace inspect {

namespace {

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// What a byte does in a DOS text file instead of showing its glyph.
const char* what_reading_does(unsigned char byte) {
  switch (byte) {
    case 0x09: return "a tab and moves to the next tab stop";
    case 0x0A: return "a line end";
    case 0x0D: return "a carriage return and is dropped";
    default: return "Ctrl-Z and ends the file";
  }
}

}  // namespace

std::string conversion_error(const cp437::utf8_conversion& c, std::string_view character) {
  using problem = cp437::utf8_conversion::problem;
  std::string shown = "'";
  shown.append(cp437::shown_text(character)).append("' (").append(code_point_name(c.code_point));
  shown += ')';
  if (c.failed == problem::no_glyph)
    return shown + " has no code page 437 form, so a DOS screen cannot show it; draw another character";
  if (c.failed == problem::reserved) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", c.byte);
    return shown + " is byte " + byte + " in code page 437, which in a text file is " +
           what_reading_does(c.byte) + "; draw another character";
  }
  return "the file is not valid UTF-8 here; if it is code page 437, give --input=cp437";
}

std::string cp437_form_problem(std::string_view character) {
  cp437::utf8_char c = cp437::decode_utf8(character);
  if (c.length < 2) return "";
  int byte = cp437::byte_for(c.code_point);
  if (byte >= 0 && layout_can_hold(static_cast<unsigned char>(byte))) return "";
  cp437::utf8_conversion problem;
  problem.failed = byte < 0 ? cp437::utf8_conversion::problem::no_glyph
                            : cp437::utf8_conversion::problem::reserved;
  problem.code_point = c.code_point;
  problem.byte = static_cast<unsigned char>(byte < 0 ? 0 : byte);
  return conversion_error(problem, character.substr(0, c.length));
}

namespace {

constexpr const char* invalid_utf8 =
    "the file is not valid UTF-8 here; if it is code page 437, give --input=cp437";


// Serves the bytes of `front`, then those of `rest`.
class chained_source final : public byte_source {
 public:
  chained_source(std::string_view front, byte_source& rest) : front_(front), rest_(rest) {}
  std::size_t read(char* buffer, std::size_t size) override {
    if (front_.empty()) return rest_.read(buffer, size);
    std::size_t count = std::min(size, front_.size());
    std::memcpy(buffer, front_.data(), count);
    front_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view front_;
  byte_source& rest_;
};

// Reads `source` until `limit` bytes are read or it ends; `ended` says which.
std::string read_start(byte_source& source, std::size_t limit, bool& ended) {
  // Grown as the bytes come, since a screen is about 2 KB of the limit.
  std::string bytes;
  char block[16 * 1024];
  ended = false;
  while (bytes.size() < limit && !ended) {
    std::size_t count = source.read(block, std::min(sizeof block, limit - bytes.size()));
    bytes.append(block, count);
    ended = count == 0;
  }
  return bytes;
}

// Turns the UTF-8 text of a source into code page 437 as it is read, no
// further than the reader asks, and keeps where the bytes made came from and
// where the line feeds passed stand in the saved file. A character that code
// page 437 cannot hold is noted in `problems` and made a '?', so that every
// one is found in one reading; bytes that are not UTF-8 stop it.
class utf8_source final : public byte_source {
 public:
  utf8_source(byte_source& source, origin_map& origins, std::vector<std::uint64_t>& line_feeds)
      : source_(source), origins_(origins), line_feeds_(line_feeds) {}

  std::size_t read(char* buffer, std::size_t size) override;

  // Each character with no place in a drawing, and bytes that are not
  // UTF-8, which end the list: the offset in the saved file and why.
  struct problem {
    std::uint64_t at;
    std::string text;
  };
  std::vector<problem> problems;

 private:
  // Whether `count` bytes are at hand from the position, reading more when not.
  bool have(std::size_t count);
  bool stopped_ = false;  // at bytes that are not UTF-8

  byte_source& source_;
  origin_map& origins_;
  std::vector<std::uint64_t>& line_feeds_;
  char input_[64 * 1024];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool source_ended_ = false;
  bool started_ = false;
  std::uint64_t input_offset_ = 0;  // the saved offset of input_[0]
  std::uint64_t made_ = 0;          // the bytes handed out so far
};

bool utf8_source::have(std::size_t count) {
  while (end_ - start_ < count && !source_ended_) {
    if (start_ > 0) {
      std::memmove(input_, input_ + start_, end_ - start_);
      input_offset_ += start_;
      end_ -= start_;
      start_ = 0;
    }
    std::size_t got = source_.read(input_ + end_, sizeof input_ - end_);
    source_ended_ = got == 0;
    end_ += got;
  }
  return end_ - start_ >= count;
}

std::size_t utf8_source::read(char* buffer, std::size_t size) {
  if (!started_) {
    started_ = true;
    // A byte-order mark makes no byte.
    if (have(3) && std::string_view(input_, 3) == "\xEF\xBB\xBF") {
      start_ = 3;
      origins_.step(0, 3);
    }
  }
  std::size_t count = 0;
  while (count < size && !stopped_ && have(1)) {
    const char* from = input_ + start_;
    std::size_t available = end_ - start_;
    if (static_cast<unsigned char>(*from) < 0x80) {
      // ASCII, most of any drawing, stands for itself: copied a run at a time.
      std::size_t run = 0;
      std::size_t most = std::min(available, size - count);
      while (run < most && static_cast<unsigned char>(from[run]) < 0x80) ++run;
      std::memcpy(buffer + count, from, run);
      for (const char* lf = from; (lf = static_cast<const char*>(std::memchr(lf, '\n', from + run - lf)));
           ++lf)
        line_feeds_.push_back(input_offset_ + start_ + static_cast<std::uint64_t>(lf - from));
      start_ += run;
      count += run;
      continue;
    }
    std::size_t length = cp437::utf8_length(static_cast<unsigned char>(*from));
    cp437::utf8_char c{0, 0};
    if (length != 0 && have(length)) c = cp437::decode_utf8(std::string_view(input_ + start_, length));
    if (c.length == 0) {
      problems.push_back({input_offset_ + start_, invalid_utf8});
      stopped_ = true;
      break;
    }
    std::string_view character(input_ + start_, length);
    if (std::string why = cp437_form_problem(character); !why.empty()) {
      problems.push_back({input_offset_ + start_, std::move(why)});
      buffer[count++] = '?';
    } else {
      buffer[count++] = static_cast<char>(cp437::byte_for(c.code_point));
    }
    start_ += length;
    origins_.step(made_ + count, input_offset_ + start_);
  }
  made_ += count;
  return count;
}

}  // namespace

std::uint64_t origin_map::saved_offset(std::uint64_t made) const {
  auto after = std::upper_bound(steps_.begin(), steps_.end(), made,
                                [](std::uint64_t at, const origin& o) { return at < o.made; });
  const origin& from = *(after - 1);
  return from.saved + (made - from.made);
}

file_position drawing_input::saved_position(file_position where) const {
  if (!from_utf8) return where;
  const std::vector<std::uint64_t>& line_feeds = loaded.line_feeds;
  std::uint64_t line_start = where.line < 2 ? 0 : line_feeds[where.line - 2] + 1;
  return saved.position_of(origins.saved_offset(line_start + where.column - 1));
}

bool load_drawing_input(drawing_input& input, const std::string& name, byte_source& source,
                       input_encoding encoding) {
  input.saved.name = name;
  // The first bytes decide how the file is read; past the read limit they
  // may end within a character, which says nothing against the file.
  bool ended;
  std::string start = read_start(source, read_limit, ended);
  std::string_view judged = start;
  if (!ended) judged.remove_suffix(cp437::cut_utf8_tail(judged));
  input.from_utf8 = encoding == input_encoding::utf8 ||
                    (encoding == input_encoding::automatic && cp437::is_utf8_text(judged));
  chained_source whole(start, source);
  if (!input.from_utf8) {
    load_layout_file(input.saved, whole);
    return true;
  }
  input.loaded.name = name;
  utf8_source converted(whole, input.origins, input.saved.line_feeds);
  load_layout_file(input.loaded, converted);
  // Each byte made is one character of the saved file, so the columns of
  // `loaded` are those of the saved file, and its bytes say nothing of UTF-8.
  input.loaded.columns = column_unit::bytes;
  input.saved.head = std::move(start);
  input.saved.whole = ended;
  input.saved.columns = column_unit::characters;
  for (const utf8_source::problem& p : converted.problems)
    input.errors.push_back({input.saved.position_of(p.at), p.text});
  return input.errors.empty();
}

}  // namespace inspect
