#include "emit/make_rule.h"

#include "charset/shown_text.h"

// What GNU make 4.3 and ninja 1.11 were seen to do with each character of a
// name in a depfile. Letters, digits, bytes above 0x7F and !%()+,-./@]{}~
// are read as they stand by both. A blank, # and : each need a backslash,
// and $ needs doubling, which both undo. Make alone undoes a backslash before
// * ? [ | or a tab, so those cannot be written for both; ninja ends a name at
// any other control byte and at " & ' < > ^ ` | * ? ;. Ninja keeps a
// backslash before $ and reads \\# and \\: as make does not. Make ends a name
// at ; (a command follows it) and at = (a variable assignment), expands a
// leading ~ to a home folder, takes NAME(MEMBER) as a member of an archive,
// globs [...] and makes a target holding % a pattern rule.

namespace {

// How a message names the character `c`.
std::string named(char c) {
  switch (c) {
    case '\n': return "a line feed";
    case '\r': return "a carriage return";
    case '\t': return "a tab";
    case '\'': return "an apostrophe";
    case '"': return "a double quote";
    default: break;
  }
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) return "the control character " + cp437::shown_text({&c, 1});
  return {'\'', c, '\''};
}

// Why the character at `i` of `name` cannot be written, or "".
std::string character_problem(std::string_view name, std::size_t i, make_role role) {
  char c = name[i];
  std::string holds = "holds " + named(c);
  switch (c) {
    case '\n':
    case '\r': return holds + ", which no Make rule can name";
    case ';': return holds + ", which make reads as the start of a command";
    case '=': return holds + ", which make reads as a variable assignment";
    case '"': case '&': case '\'': case '<': case '>': case '^': case '`': case '|': case '*':
    case '?':
      return holds + ", which ninja cannot read in a Make rule";
    case '[':
      if (name.find(']', i + 1) == std::string_view::npos) return "";
      return "holds '[' and then ']', which make reads as a wildcard pattern";
    case '%':
      if (role == make_role::target) return holds + ", which makes the rule a pattern rule";
      return "";
    case '\\': {
      if (i + 1 == name.size()) return "ends in '\\', which make and ninja read differently";
      char next = name[i + 1];
      if (next == '#' || next == ':')
        return "holds '\\' before '" + std::string(1, next) +
               "', which make and ninja read differently";
      if (next == '$') return "holds '\\' before '$', which ninja cannot read in a Make rule";
      return "";
    }
    default: break;
  }
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) return holds + ", which ninja cannot read in a Make rule";
  return "";
}

// Whether make takes `name` as ARCHIVE(MEMBER).
bool is_archive_member(std::string_view name) {
  std::size_t open = name.find('(');
  return open != std::string_view::npos && open != 0 && name.back() == ')' &&
         name.size() - open > 2;
}

// Whether `name` has the form of make's special targets, .PHONY and the like.
bool is_special_target(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  for (char c : name.substr(1)) {
    if (!(c >= 'A' && c <= 'Z') && c != '_') return false;
  }
  return true;
}

}  // namespace

std::string make_name_problem(std::string_view name, make_role role) {
  if (name.empty()) return "is empty";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::string problem = character_problem(name, i, role); !problem.empty()) return problem;
  }
  if (name[0] == '~') return "starts with '~', which make reads as a home folder";
  if (is_archive_member(name))
    return "ends in ')' after a '(', which make reads as a member of an archive";
  // A blank or a line end follows a prerequisite, and ninja keeps \: there.
  if (role == make_role::prerequisite && name.back() == ':')
    return "ends in ':', which ninja cannot read in a Make rule";
  if (role == make_role::target && is_special_target(name))
    return "has the form of make's special targets (such as .PHONY)";
  return "";
}

std::string make_escaped(std::string_view name) {
  std::string escaped;
  std::size_t backslashes = 0;
  for (char c : name) {
    if (c == '\\') {
      ++backslashes;
    } else {
      // Both read 2N+1 backslashes and a blank as N backslashes and a blank;
      // elsewhere a run of backslashes stands as it is.
      escaped.append(c == ' ' ? 2 * backslashes + 1 : backslashes, '\\');
      backslashes = 0;
      if (c == '#' || c == ':') escaped += '\\';
      if (c == '$') escaped += '$';
      escaped += c;
    }
  }
  escaped.append(backslashes, '\\');
  return escaped;
}

std::string make_rule(std::string_view target, std::span<const std::string_view> prerequisites) {
  std::string rule = make_escaped(target) + ":";
  for (std::string_view name : prerequisites) rule.append(" ").append(make_escaped(name));
  rule += "\n";
  for (std::string_view name : prerequisites) {
    if (make_name_problem(name, make_role::target).empty()) rule += make_escaped(name) + ":\n";
  }
  return rule;
}
