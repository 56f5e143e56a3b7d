/*
 * Checks the exact bytes that make_escaped and make_rule write and the exact sentences that
 * make_name_problem returns. The first test takes names that can be written through the escaping
 * and then through whole rules. The second goes through refused names with their reasons, then
 * through names that look alike but must come back with no problem. Messages are compared in full,
 * so a reworded reason fails here just as a changed rule does.
 */
#include "emit/make_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What real make and ninja make of these is tested where panel generate
// writes its depfile; here, the bytes and the reasons.
TEST(make_rule, escapes_what_both_make_and_ninja_undo) {
  struct escape_case {
    std::string name;
    std::string escaped;
  };
  // The rows with backslashes pin the 2N+1 count: one before a blank becomes three, two become
  // five, while those before a letter stay as they are.
  for (const escape_case& c : std::vector<escape_case>{
           {"cust.scr", "cust.scr"},
           {"my screens/cust.scr", "my\\ screens/cust.scr"},
           {"a#b:c$d", "a\\#b\\:c$$d"},
           {"$(shell touch x).scr", "$$(shell\\ touch\\ x).scr"},
           {"a\\ b", "a\\\\\\ b"},
           {"a\\\\ b", "a\\\\\\\\\\ b"},
           {"a\\b\\\\c", "a\\b\\\\c"},
           {"50%.scr", "50%.scr"},
           {"caf\xC3\xA9 \xE2\x80\xAE.scr", "caf\xC3\xA9\\ \xE2\x80\xAE.scr"},
       })
    EXPECT_EQ(make_escaped(c.name), c.escaped) << c.name;
  std::vector<std::string_view> inputs = {"my screens/cust.scr", "my screens/cust.ent"};
  // The colon inside the target is escaped, and the one that ends it stays bare. The empty rules
  // follow in the order of the prerequisites.
  EXPECT_EQ(make_rule("out:1.h", inputs),
            "out\\:1.h: my\\ screens/cust.scr my\\ screens/cust.ent\n"
            "my\\ screens/cust.scr:\nmy\\ screens/cust.ent:\n");
  // As a target, 50% would be a pattern and .SUFFIXES a special target.
  std::vector<std::string_view> odd = {"50%.scr", ".SUFFIXES"};
  // Both names stay on the first line, because they have no problem as prerequisites; make_rule
  // asks again with the target role and leaves out both empty rules.
  EXPECT_EQ(make_rule("out.h", odd), "out.h: 50%.scr .SUFFIXES\n");
}

TEST(make_rule, refuses_what_make_or_ninja_would_misread) {
  using enum make_role;
  struct refused_case {
    std::string name;
    make_role role;
    std::string problem;
  };
  // The first problem from the left is the one reported, and the checks on the whole name come
  // last. So the name with an escape character and a later ';' is refused for the former, and
  // a$(shell touch PWNED), whose '$' and blanks can be escaped, is refused for its closing ')'.
  for (const refused_case& c : std::vector<refused_case>{
           {"a\n\ttouch${IFS}PWNED\nzz:.scr", prerequisite,
            "holds a line feed, which no Make rule can name"},
           {"a\r.scr", prerequisite, "holds a carriage return, which no Make rule can name"},
           {"a\tb.scr", target, "holds a tab, which ninja cannot read in a Make rule"},
           {"a\x1b]0;x\a.scr", prerequisite,
            "holds the control character \\e, which ninja cannot read in a Make rule"},
           {"x;touch PWNED;.scr", prerequisite, "holds ';', which make reads as the start of a command"},
           {"SHELL=/tmp/x.scr", prerequisite, "holds '=', which make reads as a variable assignment"},
           {"Tom's.scr", prerequisite, "holds an apostrophe, which ninja cannot read in a Make rule"},
           {"a*.scr", prerequisite, "holds '*', which ninja cannot read in a Make rule"},
           {"a|b.h", target, "holds '|', which ninja cannot read in a Make rule"},
           {"a[12].scr", prerequisite, "holds '[' and then ']', which make reads as a wildcard pattern"},
           {"50%.h", target, "holds '%', which makes the rule a pattern rule"},
           {"a\\#b.scr", prerequisite, "holds '\\' before '#', which make and ninja read differently"},
           {"a\\:b.scr", prerequisite, "holds '\\' before ':', which make and ninja read differently"},
           {"a\\$b.scr", prerequisite, "holds '\\' before '$', which ninja cannot read in a Make rule"},
           {"out\\", target, "ends in '\\', which make and ninja read differently"},
           {"~root/x.scr", prerequisite, "starts with '~', which make reads as a home folder"},
           {"lib(x.h)", target, "ends in ')' after a '(', which make reads as a member of an archive"},
           {"a$(shell touch PWNED)", target,
            "ends in ')' after a '(', which make reads as a member of an archive"},
           {"x:", prerequisite, "ends in ':', which ninja cannot read in a Make rule"},
           {".PHONY", target, "has the form of make's special targets (such as .PHONY)"},
       })
    EXPECT_EQ(make_name_problem(c.name, c.role), c.problem) << c.name;
  // Where make and ninja read them alike.
  for (std::string_view name : {"a[1.scr", "()x.scr", "a().scr", "x:", "a~b", ".c.o", "../x.h",
                                "50%.scr", "a\\b", "-x", "\xC2\x9B.h"}) {
    // "x:" is tried as a target because the table above refuses it as a prerequisite. ".c.o"
    // passes as a target since its letters are not capitals.
    make_role role = name.ends_with(".h") || name == "x:" || name == ".c.o" ? target : prerequisite;
    EXPECT_EQ(make_name_problem(name, role), "") << name;
  }
}

}  // namespace
