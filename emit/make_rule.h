// The Make rule that panel generate --depfile writes: the output depends on
// the files it was made of, each name written so that GNU make and ninja
// both read it as it is and neither reads a command or a variable into it.
// A name that no escape gets through both of them is refused, with the
// reason, rather than written so that one of them misreads it.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Where a name stands in the rule: make reads a target and a prerequisite
// a little differently (a % makes a target a pattern).
enum class make_role { target, prerequisite };

// Why `name` cannot stand in a rule as `role`, in words that follow "the
// file's name": "holds a line feed, which no Make rule can name"; empty when
// it can. A character is quoted as cp437::shown_text shows it.
std::string make_name_problem(std::string_view name, make_role role);

// `name` as the rule writes it: a blank as \ (with the backslashes before
// it doubled), # as \#, : as \:, $ as $$. `name` must have no problem.
std::string make_escaped(std::string_view name);

// The rule "TARGET: PREREQUISITE ...", one line with its line end, and then,
// as gcc -MP writes them, an empty rule "PREREQUISITE:" for each
// prerequisite, so that make takes one that has gone as made rather than
// stopping; ninja reads these as the same prerequisites again. A name that
// would make its empty rule a pattern or a special target gets none. Every
// name must have no problem in its role.
std::string make_rule(std::string_view target, std::span<const std::string_view> prerequisites);
