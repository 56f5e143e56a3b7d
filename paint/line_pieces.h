// The line-drawing pieces of code page 437: which arms each one shows, and
// which piece shows a given set of arms.
#pragma once

#include <array>
#include <optional>

namespace paint {

enum class line_style : unsigned char { none, single, double_line };

// The four ways out of a cell, in the order of the arms of a piece.
enum class direction : unsigned char { up, right, down, left };

inline constexpr std::array<direction, 4> directions = {direction::up, direction::right,
                                                        direction::down, direction::left};

direction opposite(direction way);

// The arms of a line piece: for each direction, none, a single or a double
// line.
struct arms {
  std::array<line_style, 4> style{};

  line_style& operator[](direction way) { return style[static_cast<int>(way)]; }
  line_style operator[](direction way) const { return style[static_cast<int>(way)]; }
  bool empty() const;
  bool operator==(const arms&) const = default;
};

// The arms that `byte` shows, or none when it is not a line piece.
std::optional<arms> arms_of(unsigned char byte);

// The byte of the piece that shows `wanted`: one arm, or two opposite ones,
// give the straight line. Where the code page has no piece for a mix of
// single and double arms, every arm takes `style` instead. Nullopt only for
// no arms at all.
std::optional<unsigned char> piece_for(arms wanted, line_style style);

}  // namespace paint
