/*
 * Reads and writes whole files in binary mode, so line endings stay as they are; files_of builds
 * its snapshot with read_file, so one file that cannot be opened ends it with an exception.
 */
#include "testing/files.h"

#include <fstream>
#include <stdexcept>

namespace testing_support {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only then.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> files_of(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::filesystem::directory_entry& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) files[item.path().lexically_relative(folder).generic_string()] = read_file(item.path());
  }
  return files;
}

}  // namespace testing_support
