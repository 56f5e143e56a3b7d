// Helpers for tests that compile generated code and look at what it paints:
// screens as rows of text, and a program run in a tmux pane of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using screen_rows_text = std::vector<std::string>;

inline constexpr int rows_compared = 25;

std::string without_trailing_blanks(std::string text);

// The 25 rows the loader makes of `screen`, trailing blanks aside.
screen_rows_text drawn_rows(std::string_view screen);

// The first 25 lines of `text`, trailing blanks aside.
screen_rows_text first_rows(const std::string& text);

// Every row read as code page 437 and written as UTF-8.
screen_rows_text as_utf8(screen_rows_text rows);

// Runs `command` (a shell command line) in `folder` through `panel run`,
// which shows code page 437 as a DOS console does, in a detached tmux pane of
// 80 by 26 of the test's own; returns what the pane shows once the command
// ended, or nothing if it did not end in time. The pane has one row more than
// the screen, so that writing row 25 cannot scroll it.
std::optional<std::string> paint_in_terminal(const std::string& tmux, const std::string& panel,
                                             const std::filesystem::path& folder,
                                             const std::string& command);

}  // namespace testing_support
