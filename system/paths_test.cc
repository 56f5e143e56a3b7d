/*
 * Checks the three path functions against tables of expected results, one shared by all systems
 * and one picked by the preprocessor.
 */
#include "system/paths.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// In each row `folder` followed by `base` spells `path` again; a new row must keep this.
struct path_case {
  std::string_view path, folder, base, to_enter;
};

// Cases that read alike on every system.
const path_case everywhere[] = {
    {"form", "", "form", ""},
    {"sub/form", "sub/", "form", "sub"},
    {"a/b/form", "a/b/", "form", "a/b"},
    {"/form", "/", "form", "/"},
    {"sub/", "sub/", "", "sub"},
    {"", "", "", ""},
};

TEST(paths, split_into_folder_and_base_name) {
  for (const path_case& c : everywhere) {
    // EXPECT lets the loop go on after a mismatch, so the path is printed to tell which row
    // failed.
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(base_name_of(c.path), c.base) << c.path;
    EXPECT_EQ(folder_to_enter(c.path), c.to_enter) << c.path;
  }
}

TEST(paths, a_backslash_separates_folders_on_windows_only) {
#ifdef _WIN32
  // "C:\" keeps its separator: without it only "C:" is left, two characters ending in a colon,
  // which counts as a root.
  const path_case windows[] = {
      {"sub\\form", "sub\\", "form", "sub"},
      {"a/b\\form", "a/b\\", "form", "a/b"},
      {"C:\\form", "C:\\", "form", "C:\\"},
  };
#else
  // Here a backslash is part of a name, so "a/b\form" is cut after the slash.
  const path_case windows[] = {
      {"sub\\form", "", "sub\\form", ""},
      {"a/b\\form", "a/", "b\\form", "a"},
  };
#endif
  for (const path_case& c : windows) {
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(base_name_of(c.path), c.base) << c.path;
    EXPECT_EQ(folder_to_enter(c.path), c.to_enter) << c.path;
  }
}

}  // namespace
