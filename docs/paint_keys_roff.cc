// Writes the keys of `panel paint`, from its key table, as the list that the
// manual page panel.1 shows: run by the build, with the file to write. The
// table's text holds no backslash and starts no line with a dot or an
// apostrophe (the key table's test holds it to that), so it goes into the
// page as it stands.
#include <cstdio>
#include <string>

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
  for (const paint::mode_heading& heading : paint::mode_headings()) {
    // The page lists the keys without space between them; a heading gets
    // the space of a paragraph before it.
    if (heading.title != nullptr)
      std::fprintf(out, ".PD\n.PP\n%s\n.PD 0\n", paint::heading_of(heading).c_str());
    for (const paint::key_binding& binding : paint::key_bindings()) {
      if (binding.in != heading.which) continue;
      std::fprintf(out, ".TP %d\n.B %s\n%s\n", paint::key_column,
                   paint::key_name(binding.stroke).c_str(),
                   paint::key_description(binding).c_str());
    }
  }
  bool written = !std::ferror(out);
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
