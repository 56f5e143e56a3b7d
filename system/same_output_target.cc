// Apart from output_file.cc, so that the generators, which never compare
// two outputs, link none of std::filesystem.
#include <filesystem>
#include <string>

#include "system/file_io.h"
#include "system/output_file.h"

bool same_output_target(const std::string& a, const std::string& b) {
  file_facts facts_a;
  file_facts facts_b;
  bool a_exists = facts_of_path(a.c_str(), facts_a);
  bool b_exists = facts_of_path(b.c_str(), facts_b);
  if (a_exists || b_exists) return a_exists && b_exists && facts_a.regular && facts_a.same_file_as(facts_b);
  auto place_of = [](const std::string& path) {
    std::string target = follow_links(path);
    std::error_code ignored;
    return std::filesystem::absolute(target.empty() ? path : target, ignored).lexically_normal();
  };
  return place_of(a) == place_of(b);
}
