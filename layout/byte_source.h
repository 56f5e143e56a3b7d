// Where the loader's bytes come from: a file in the run, a string in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class byte_source {
 public:
  virtual ~byte_source() = default;
  // Fills up to `size` bytes of `buffer` and returns how many were filled;
  // 0 means the input has ended or could not be read further.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Serves the bytes of a string that outlives it, at most `chunk` bytes a
// read, as a pipe or a slow file may.
class memory_byte_source final : public byte_source {
 public:
  explicit memory_byte_source(std::string_view bytes, std::size_t chunk = SIZE_MAX)
      : rest_(bytes), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
  std::size_t chunk_;
};
