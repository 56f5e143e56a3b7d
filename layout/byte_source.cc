/*
 * Copies the next bytes out of the string, giving 0 once all are served.
 */
#include "layout/byte_source.h"

#include <algorithm>
#include <cstring>

std::size_t memory_byte_source::read(char* buffer, std::size_t size) {
  std::size_t count = std::min({size, rest_.size(), chunk_});
  std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}
