// Where the loader's bytes come from: a file in the run, a string in tests.
#pragma once

#include <cstddef>
#include <string_view>

class byte_source {
 public:
  virtual ~byte_source() = default;
  // Fills up to `size` bytes of `buffer` and returns how many were filled;
  // 0 means the input has ended or could not be read further.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Serves the bytes of a string that outlives it.
class memory_byte_source final : public byte_source {
 public:
  explicit memory_byte_source(std::string_view bytes) : rest_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
};
