// Where the writers' bytes go: a file or the console in the run, a string in
// tests (emit/string_byte_sink.h).
#pragma once

#include <cstddef>

class byte_sink {
 public:
  virtual ~byte_sink() = default;
  // Writes all `size` bytes and returns true, or returns false if any of
  // them could not be written.
  virtual bool write(const char* bytes, std::size_t size) = 0;
};
