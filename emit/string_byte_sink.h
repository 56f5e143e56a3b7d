// A byte sink that collects what is written to it in a string: for tests,
// and for the panel commands that hand their output on as text.
//
// Apart from byte_sink.h, so that the writers' code sees no sink but the
// base: where a sink of std::string is in view, the compiler guesses it in
// their virtual calls, and std::string comes with it into the generators.
#pragma once

#include <cstddef>
#include <string>

#include "emit/byte_sink.h"

// Collects everything written to it.
class string_byte_sink final : public byte_sink {
 public:
  bool write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return true;
  }
  std::string text;
};
