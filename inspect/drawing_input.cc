#include "inspect/drawing_input.h"

#include <cstdio>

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

// The error text for a conversion that stopped; `character` is the UTF-8
// form of the character it stopped at.
std::string conversion_error(const cp437::utf8_conversion& c, std::string_view character) {
  using problem = cp437::utf8_conversion::problem;
  std::string shown = "'" + cp437::shown_text(character) + "' (" + code_point_name(c.code_point) + ")";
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

}  // namespace

file_position drawing_input::saved_position(file_position where) const {
  if (!from_utf8) return where;
  const std::vector<std::uint64_t>& line_feeds = loaded.line_feeds;
  std::uint64_t line_start = where.line < 2 ? 0 : line_feeds[where.line - 2] + 1;
  std::uint64_t offset = line_start + where.column - 1;
  std::uint64_t origin = offset < origins.size() ? origins[offset] : saved.head.size();
  return saved.position_of(origin);
}

bool load_drawing_input(drawing_input& input, const std::string& name, byte_source& source,
                       input_encoding encoding) {
  input.saved.name = name;
  load_layout_file(input.saved, source);
  // Past the read limit head is cut, perhaps within a character, which
  // says nothing against the file and is left out of the conversion.
  std::string_view bytes = input.saved.head;
  if (!input.saved.whole) bytes.remove_suffix(cp437::cut_utf8_tail(bytes));
  input.from_utf8 = encoding == input_encoding::utf8 ||
                    (encoding == input_encoding::automatic && cp437::is_utf8_text(bytes));
  if (!input.from_utf8) return true;
  cp437::utf8_conversion converted = cp437::from_utf8(bytes, layout_can_hold, &input.origins);
  if (converted.failed != cp437::utf8_conversion::problem::none) {
    std::string_view rest = bytes.substr(converted.at);
    input.error = conversion_error(converted, rest.substr(0, cp437::decode_utf8(rest).length));
    input.error_position = input.saved.position_of(converted.at);
    return false;
  }
  input.loaded.name = name;
  memory_byte_source converted_source(converted.bytes);
  load_layout_file(input.loaded, converted_source);
  return true;
}

}  // namespace inspect
