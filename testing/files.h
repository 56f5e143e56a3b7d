// Whole-file reads and writes for tests, on every system.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// The bytes of the file at `path`; throws when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Makes the file at `path` hold exactly `bytes`; throws when it cannot.
void write_file(const std::filesystem::path& path, const std::string& bytes);
// Every regular file below `folder`, by its path from there ('/' between
// folders), with what it holds: a folder's state to compare before and after.
std::map<std::string, std::string> files_of(const std::filesystem::path& folder);

}  // namespace testing_support
