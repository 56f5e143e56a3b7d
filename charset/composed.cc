/*
 * Looks characters up in one small table whose rows are either a letter with its mark or, with
 * mark 0, a lone character to be replaced. The lookups scan it linearly and test the mark to tell
 * the two kinds apart. composed() makes a single pass, trying each character against the last one
 * written before falling back to replacement.
 */
#include "charset/composed.h"

#include <algorithm>

namespace cp437 {

namespace {

constexpr char32_t grave = 0x0300, acute = 0x0301, circumflex = 0x0302, tilde = 0x0303,
                   diaeresis = 0x0308, ring = 0x030A, cedilla = 0x0327;

// The accented letters of bytes 0x80 to 0xA5, and the six characters that
// NFC replaces by one of code page 437.
const composition table[] = {
    {'C', cedilla, U'Ç'},    {'c', cedilla, U'ç'},
    {'a', grave, U'à'},      {'e', grave, U'è'},      {'i', grave, U'ì'},
    {'o', grave, U'ò'},      {'u', grave, U'ù'},
    {'a', acute, U'á'},      {'e', acute, U'é'},      {'i', acute, U'í'},
    {'o', acute, U'ó'},      {'u', acute, U'ú'},      {'E', acute, U'É'},
    {'a', circumflex, U'â'}, {'e', circumflex, U'ê'}, {'i', circumflex, U'î'},
    {'o', circumflex, U'ô'}, {'u', circumflex, U'û'},
    {'n', tilde, U'ñ'},      {'N', tilde, U'Ñ'},
    {'a', diaeresis, U'ä'},  {'e', diaeresis, U'ë'},  {'i', diaeresis, U'ï'},
    {'o', diaeresis, U'ö'},  {'u', diaeresis, U'ü'},  {'y', diaeresis, U'ÿ'},
    {'A', diaeresis, U'Ä'},  {'O', diaeresis, U'Ö'},  {'U', diaeresis, U'Ü'},
    {'a', ring, U'å'},       {'A', ring, U'Å'},
    {0x037E, 0, ';'},        // Greek question mark
    {0x0387, 0, U'·'},       // Greek ano teleia
    {0x1FEF, 0, '`'},        // Greek varia
    {0x2126, 0, U'Ω'},       // ohm sign
    {0x212A, 0, 'K'},        // Kelvin sign
    {0x212B, 0, U'Å'},       // Angstrom sign
};

// A code point without a row of its own comes back unchanged, so the caller needs no check.
char32_t singleton(char32_t code_point) {
  for (const composition& c : table) {
    if (c.mark == 0 && c.base == code_point) return c.composed;
  }
  return code_point;
}

}  // namespace

// The span views the static table, so it stays valid after the call.
std::span<const composition> compositions() { return table; }

bool is_composing_mark(char32_t code_point) {
  // Without the test for 0, the singleton rows would make U+0000 count as a mark.
  return std::any_of(std::begin(table), std::end(table),
                     [&](const composition& c) { return c.mark != 0 && c.mark == code_point; });
}

char32_t compose(char32_t base, char32_t mark) {
  for (const composition& c : table) {
    // Skipping mark 0 keeps compose(0x212A, 0) from returning 'K'.
    if (c.mark != 0 && c.base == base && c.mark == mark) return c.composed;
  }
  return 0;
}

std::u32string composed(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t code_point : text) {
    // For e, U+0301, U+0301 the first mark turns the stored e into é; the second finds no row for
    // é and is appended.
    char32_t together = out.empty() ? 0 : compose(out.back(), code_point);
    if (together != 0) out.back() = together;
    else out.push_back(singleton(code_point));
  }
  return out;
}

}  // namespace cp437
