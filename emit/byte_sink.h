// Where the writers' bytes go: a file or the console in the run, a string in
// tests.
#pragma once

#include <cstddef>
#include <string>

class byte_sink {
 public:
  virtual ~byte_sink() = default;
  // Writes all `size` bytes and returns true, or returns false if any of
  // them could not be written.
  virtual bool write(const char* bytes, std::size_t size) = 0;
};

// Collects everything written to it.
class string_byte_sink final : public byte_sink {
 public:
  bool write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return true;
  }
  std::string text;
};
