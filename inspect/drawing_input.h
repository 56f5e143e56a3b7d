// Reads a screen or entry file as a drawing saved in
// code page 437 or, turned into code page 437 first, in UTF-8: the loader
// always reads code page 437, one byte a cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/utf8_input.h"
#include "inspect/layout_file.h"
#include "layout/byte_source.h"

namespace inspect {

enum class input_encoding { automatic, cp437, utf8 };

// Where the bytes made from a UTF-8 file stood in it. Characters of one byte
// keep the distance between the two; each of more moves it, so one step for
// each such character says where every byte came from.
class origin_map {
 public:
  // The offset in the saved file of the byte made at `made`.
  std::uint64_t saved_offset(std::uint64_t made) const;
  // From the byte made at `made` on, bytes come one for one from `saved` on.
  void step(std::uint64_t made, std::uint64_t saved) { steps_.push_back({made, saved}); }

 private:
  struct origin {
    std::uint64_t made;
    std::uint64_t saved;
  };
  std::vector<origin> steps_{{0, 0}};
};

struct drawing_input {
  layout_file saved;   // the file as saved, loaded as code page 437
  layout_file loaded;  // what the drawing is: `saved` itself, or its conversion
  bool from_utf8 = false;
  // For UTF-8 input: where in the saved file each byte of `loaded` stood.
  // Then `saved` is not loaded: it holds the first bytes of the file and the
  // line feeds that the conversion went past, for the places in it.
  origin_map origins;
  // Why the UTF-8 could not be turned into code page 437, in file order:
  // each character with no place in a drawing, and where the bytes stop
  // being UTF-8, after which nothing more is told.
  struct input_error {
    file_position where;
    std::string text;
  };
  std::vector<input_error> errors;

  const layout_file& drawing() const { return from_utf8 ? loaded : saved; }
  // The place in the saved file of what stands at `where` in drawing(): the
  // same place, as the columns of both count characters, in the first
  // read_limit bytes, where the saved file's are known.
  file_position saved_position(file_position where) const;
};

// Why the UTF-8 character at the front of `character` cannot stand in a
// code page 437 drawing, as one sentence naming it and its code point: it
// has no code page 437 form, or its byte is one the text reading acts on.
// Empty when it can, and for ASCII or bytes that are not UTF-8.
std::string cp437_form_problem(std::string_view character);

// Loads the file `name` from `source` into `input`: as code page 437, or as
// UTF-8 when `encoding` says so or, when automatic, when the file's first
// read_limit bytes are UTF-8 text. UTF-8 is turned into code page 437 as it
// is read, as far as the loader and the checks read it, however far that is.
// Returns false, with `errors` set, when a character there has no place in a
// code page 437 drawing or the bytes are not UTF-8.
bool load_drawing_input(drawing_input& input, const std::string& name, byte_source& source,
                       input_encoding encoding);

// The error text for a conversion that stopped at `c`; `character` is the
// UTF-8 form of the character there.
std::string conversion_error(const cp437::utf8_conversion& c, std::string_view character);

}  // namespace inspect
