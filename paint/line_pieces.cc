#include "paint/line_pieces.h"

#include "charset/cp437.h"

namespace paint {

namespace {

constexpr line_style o = line_style::none;
constexpr line_style s = line_style::single;
constexpr line_style d = line_style::double_line;

struct piece {
  char32_t code_point;  // the box-drawing character; its byte comes from cp437
  arms shows;           // up, right, down, left
};

// Every line piece of code page 437 with the arms it shows. Two or more
// arms each: a lone arm is drawn as the straight line through the cell.
constexpr piece pieces[] = {
    // Single lines.
    {U'─', {{o, s, o, s}}}, {U'│', {{s, o, s, o}}}, {U'┌', {{o, s, s, o}}},
    {U'┐', {{o, o, s, s}}}, {U'└', {{s, s, o, o}}}, {U'┘', {{s, o, o, s}}},
    {U'├', {{s, s, s, o}}}, {U'┤', {{s, o, s, s}}}, {U'┬', {{o, s, s, s}}},
    {U'┴', {{s, s, o, s}}}, {U'┼', {{s, s, s, s}}},
    // Double lines.
    {U'═', {{o, d, o, d}}}, {U'║', {{d, o, d, o}}}, {U'╔', {{o, d, d, o}}},
    {U'╗', {{o, o, d, d}}}, {U'╚', {{d, d, o, o}}}, {U'╝', {{d, o, o, d}}},
    {U'╠', {{d, d, d, o}}}, {U'╣', {{d, o, d, d}}}, {U'╦', {{o, d, d, d}}},
    {U'╩', {{d, d, o, d}}}, {U'╬', {{d, d, d, d}}},
    // Single and double mixed: the vertical arms share a style, and so do
    // the horizontal ones.
    {U'╒', {{o, d, s, o}}}, {U'╓', {{o, s, d, o}}}, {U'╕', {{o, o, s, d}}},
    {U'╖', {{o, o, d, s}}}, {U'╘', {{s, d, o, o}}}, {U'╙', {{d, s, o, o}}},
    {U'╛', {{s, o, o, d}}}, {U'╜', {{d, o, o, s}}}, {U'╞', {{s, d, s, o}}},
    {U'╟', {{d, s, d, o}}}, {U'╡', {{s, o, s, d}}}, {U'╢', {{d, o, d, s}}},
    {U'╤', {{o, d, s, d}}}, {U'╥', {{o, s, d, s}}}, {U'╧', {{s, d, o, d}}},
    {U'╨', {{d, s, o, s}}}, {U'╪', {{s, d, s, d}}}, {U'╫', {{d, s, d, s}}},
};

int arm_count(const arms& a) {
  int count = 0;
  for (line_style style : a.style) count += style != o;
  return count;
}

std::optional<unsigned char> exact_piece(const arms& wanted) {
  for (const piece& p : pieces) {
    if (p.shows == wanted) return static_cast<unsigned char>(cp437::byte_for(p.code_point));
  }
  return std::nullopt;
}

}  // namespace

direction opposite(direction way) {
  return static_cast<direction>((static_cast<int>(way) + 2) % 4);
}

bool arms::empty() const { return arm_count(*this) == 0; }

std::optional<arms> arms_of(unsigned char byte) {
  char32_t glyph = cp437::glyph(byte);
  for (const piece& p : pieces) {
    if (p.code_point == glyph) return p.shows;
  }
  return std::nullopt;
}

std::optional<unsigned char> piece_for(arms wanted, line_style style) {
  if (wanted.empty()) return std::nullopt;
  if (arm_count(wanted) == 1) {
    for (direction way : directions) {
      if (wanted[way] != o) wanted[opposite(way)] = wanted[way];
    }
  }
  if (std::optional<unsigned char> byte = exact_piece(wanted)) return byte;
  for (line_style& arm : wanted.style) {
    if (arm != o) arm = style;
  }
  return exact_piece(wanted);
}

}  // namespace paint
