// The key table itself: what makes a binding unreachable, ambiguous or
// unfit for the screen and the manual page.
#include "paint/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using ::paint::action;
using ::paint::key;
using ::paint::key_binding;
using ::paint::mode;

std::string where(const key_binding& binding) {
  return ::paint::key_name(binding.stroke) + " in mode " +
         std::to_string(static_cast<int>(binding.in));
}

TEST(key_table, binds_no_key_twice_in_one_mode) {
  std::span<const key_binding> all = ::paint::key_bindings();
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i].in == all[j].in && all[i].stroke == all[j].stroke) << where(all[j]);
  }
}

TEST(key_table, binds_every_action_and_lists_and_opens_every_mode) {
  for (int a = 0; a <= static_cast<int>(action::last); ++a) {
    bool bound = false;
    for (const key_binding& binding : ::paint::key_bindings()) bound |= binding.what == action(a);
    EXPECT_TRUE(bound) << "action " << a << " has no key";
  }
  for (const key_binding& binding : ::paint::key_bindings()) {
    int headings = 0;
    for (const ::paint::mode_heading& heading : ::paint::mode_headings())
      headings += heading.which == binding.in;
    EXPECT_EQ(headings, 1) << "F1 and the manual list " << where(binding) << " that many times";
  }
  for (const ::paint::mode_heading& heading : ::paint::mode_headings()) {
    if (heading.opened_by) {
      EXPECT_NE(::paint::keys_for(mode::edit, *heading.opened_by), "") << heading.title;
    }
    // Only the mode listed first goes without a heading.
    EXPECT_EQ(heading.title == nullptr, heading.which == ::paint::mode_headings().front().which);
  }
}

// A key the terminal reports as another (Ctrl-M comes as Enter, Ctrl-I as
// Tab) would be bound in vain.
TEST(key_table, names_only_keys_the_terminal_sends_as_themselves) {
  std::vector<std::string> names;
  for (int k = 1; k <= static_cast<int>(key::last); ++k) names.push_back(::paint::key_name(key(k)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_NE(names[i], "");
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
  for (const key_binding& binding : ::paint::key_bindings()) {
    std::string name = ::paint::key_name(binding.stroke);
    if (binding.stroke.character != 0) {
      EXPECT_TRUE(binding.stroke.character > ' ' && binding.stroke.character < 0x7f)
          << where(binding);
      EXPECT_FALSE(::paint::control_key(binding.stroke.character)) << where(binding);
    } else if (name.rfind("Ctrl-", 0) == 0) {
      EXPECT_EQ(::paint::control_key(static_cast<char32_t>(name[5] - '@')), binding.stroke.pressed)
          << where(binding);
    } else if (name[0] == 'F') {
      EXPECT_EQ(::paint::function_key(std::stoi(name.substr(1))), binding.stroke.pressed)
          << where(binding);
    }
    EXPECT_EQ(binding.stroke.pressed == key::other, binding.stroke.character != 0)
        << where(binding);
    // The manual page takes the text as it stands: no roff escape, no request.
    for (const std::string& text : {name, ::paint::key_description(binding)}) {
      EXPECT_EQ(text.find('\\'), std::string::npos) << text;
      EXPECT_TRUE(text.front() != '.' && text.front() != '\'') << text;
    }
  }
  EXPECT_EQ(::paint::control_key('\r'), key::enter);
  EXPECT_EQ(::paint::control_key(27), key::escape);
  EXPECT_EQ(::paint::control_key(127), key::backspace);
  EXPECT_EQ(::paint::control_key('a'), std::nullopt);
}

// The hint line and the prompts as the painter has always shown them; the
// hint line fits the bottom row.
TEST(key_table, gives_the_hints_the_painter_shows) {
  struct {
    mode in;
    const char* separator;
    bool short_names;
    const char* hint;
  } cases[] = {
      {mode::edit, "  ", true,
       "F1 keys  ^S save  F4 layer  F5/F6 lines  F7 mark  F8 check  F9 generate  ^Q quit"},
      {mode::help, ", ", false, "Up/Down to scroll, Esc or F1 to close"},
      {mode::palette, ", ", false, "Enter places it, Esc closes"},
      {mode::findings, ", ", false, "Enter goes to the place, Esc closes"},
      {mode::question, ", ", false, "y/n"},
      {mode::fill, ", ", false, "F3 to choose one"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(::paint::key_hint(c.in, c.separator, c.short_names), c.hint);
  EXPECT_LE(::paint::key_hint(mode::edit, "  ", true).size(), 80u);
  // F1 shows each key on one line of the 80 columns.
  for (const std::string& line : ::paint::key_help_lines()) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(::paint::keys_for(mode::edit, action::save), "Ctrl-S or F2");
  EXPECT_EQ(::paint::keys_for(mode::edit, action::yes), "");
}


}  // namespace
