/*
 * Checks names for generated code in two stages. check_identifier() looks at the characters alone.
 * The Pascal functions then look at length: they read from the dialect's templates which suffixes
 * follow the name, and find where the longest identifier outgrows Free Pascal or where two of them
 * become one to Turbo Pascal. The limit and the error message use the same suffix list and the
 * same comparison, so they agree.
 */
#include "emit/identifier.h"

#include <optional>
#include <utility>

#include "charset/cp437.h"

namespace {

bool is_letter_or_underscore(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// The length of the Latin letter beyond ASCII that `text` starts with, as
// gcc and clang take it in an identifier; 0 for none.
std::size_t latin_letter_length(std::string_view text) {
  cp437::utf8_char c = cp437::decode_utf8(text);
  // A length of 0 means that nothing was decoded, and the caller then reports the byte as a bad
  // character.
  if (c.length == 0) return 0;
  bool letter = c.code_point >= 0xC0 && c.code_point <= 0x1F5 && c.code_point != 0xD7 &&
                c.code_point != 0xF7;
  return letter ? c.length : 0;
}

}  // namespace

identifier_check check_identifier(std::string_view name, identifier_letters letters) {
  using problem = identifier_check::problem;
  // Has to come first, as the next line reads name[0].
  if (name.empty()) return {problem::empty, 0};
  if (is_digit(name[0])) return {problem::starts_with_digit, 0};
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (is_letter_or_underscore(name[i]) || is_digit(name[i])) continue;
    std::size_t length = 0;
    if (letters == identifier_letters::c_compilers && static_cast<unsigned char>(name[i]) >= 0x80)
      length = latin_letter_length(name.substr(i));
    if (length == 0) return {problem::bad_character, i};
    // The loop's ++i steps over the letter's last byte: a two-byte letter at 3 moves i to 4 here,
    // and the loop goes on at 5.
    i += length - 1;
  }
  return {};
}

namespace {

// The suffixes that follow %s in `text`.
void add_suffixes(std::vector<std::string>& suffixes, std::string_view text) {
  for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at)) {
    at += 2;
    // The suffix runs to the first character that cannot be in an identifier, so "%sScreen;"
    // yields Screen. A %s with no such character after it yields an empty suffix.
    std::size_t end = at;
    while (end < text.size() && (is_letter_or_underscore(text[end]) || is_digit(text[end]))) ++end;
    std::string suffix(text.substr(at, end - at));
    bool known = false;
    // Each suffix is kept once. A repeated one would always clash with itself in
    // turbo_pascal_duplicates() and drive longest_pascal_name() down to 0.
    for (const std::string& s : suffixes) known = known || s == suffix;
    if (!known) suffixes.push_back(suffix);
  }
}

// Pascal knows no case: the identifiers' letters compared as capitals.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether two identifiers that share a prefix of `length` characters, then
// go on with suffixes `a` and `b`, agree in Turbo Pascal's first 63.
bool agree_for_turbo_pascal(std::size_t length, std::string_view a, std::string_view b) {
  std::size_t significant = turbo_pascal_significant_length;
  // The shared name alone fills the compared characters, so the suffixes no longer matter.
  if (length >= significant) return true;
  // With a name of 58 characters 5 remain, and Field and FieldCount both read as Field. With 57
  // there are 6, and Field, FieldC and Fields all differ, by length or by last letter.
  std::size_t rest = significant - length;
  a = a.substr(0, rest);
  b = b.substr(0, rest);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

// The first pair of suffixes that Turbo Pascal cannot tell apart after a
// name of `length` characters, or none.
std::optional<std::pair<std::string, std::string>> turbo_pascal_duplicates(
    std::size_t length, const std::vector<std::string>& suffixes) {
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    for (std::size_t j = i + 1; j < suffixes.size(); ++j) {
      if (agree_for_turbo_pascal(length, suffixes[i], suffixes[j])) return {{suffixes[i], suffixes[j]}};
    }
  }
  return std::nullopt;
}

std::string longest_suffix(const std::vector<std::string>& suffixes) {
  std::string longest;
  for (const std::string& s : suffixes) {
    if (s.size() > longest.size()) longest = s;
  }
  return longest;
}

}  // namespace

std::vector<std::string> pascal_suffixes(const output_dialect& dialect, bool field_data) {
  std::vector<std::string> suffixes;
  // Templates are read in this order and suffixes keep the order of first appearance, which
  // decides the pair that an error message names. None of the templates may be null.
  for (const char* text : {dialect.procedure_head, dialect.procedure_tail})
    add_suffixes(suffixes, text);
  if (field_data) {
    for (const char* text : {dialect.field_type, dialect.field_count, dialect.field_table_head})
      add_suffixes(suffixes, text);
  }
  return suffixes;
}

std::size_t longest_pascal_name(const output_dialect& dialect, bool field_data) {
  std::vector<std::string> suffixes = pascal_suffixes(dialect, field_data);
  // Starts at Free Pascal's limit, then shrinks until no pair clashes. Suffixes that clash after
  // one length clash after every greater one, so the first length that passes is the longest, and
  // all shorter ones pass too. The longest suffix must not exceed 127 characters, as the
  // subtraction is unsigned.
  std::size_t length = free_pascal_identifier_length - longest_suffix(suffixes).size();
  while (length > 0 && turbo_pascal_duplicates(length, suffixes)) --length;
  return length;
}

std::string pascal_name_problem(std::string_view name, const output_dialect& dialect,
                                bool field_data) {
  std::vector<std::string> suffixes = pascal_suffixes(dialect, field_data);
  std::string longest = longest_suffix(suffixes);
  std::string length = std::to_string(name.size());
  std::string at_most = "; a name may have at most " +
                        std::to_string(longest_pascal_name(dialect, field_data)) + " characters";
  // Only the name's length matters here, not its letters. The longest suffix decides this check,
  // since the others make shorter identifiers.
  if (name.size() + longest.size() > free_pascal_identifier_length) {
    return "the name has " + length + " characters, so the identifier that ends in " + longest +
           " has " + std::to_string(name.size() + longest.size()) + ", more than the " +
           std::to_string(free_pascal_identifier_length) + " that Free Pascal takes" + at_most;
  }
  if (auto pair = turbo_pascal_duplicates(name.size(), suffixes)) {
    return "the name has " + length + " characters, so the identifiers that end in " +
           pair->first + " and " + pair->second + " agree in their first " +
           std::to_string(turbo_pascal_significant_length) +
           " characters, all that Turbo Pascal compares" + at_most;
  }
  return "";
}
