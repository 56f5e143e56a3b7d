// Writes the keys of `panel paint`, from its key table, as the list that the
// manual page panel.1 shows: run by the build, with the file to write. The
// table's text holds no backslash and starts no line with a dot, so it goes
// into the page as it stands.
#include <cstdio>

#include "paint/keys.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paint_keys_roff FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  for (const paint::key_binding& binding : paint::key_bindings())
    std::fprintf(out, ".TP 11\n.B %s\n%s\n", binding.key, binding.description);
  bool written = !std::ferror(out);
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
