// Text of any length on the C heap, for the code that panelpas and panelc
// run: std::string would bring the C++ runtime's exception machinery into
// them (its allocation and length errors throw), and with it a fifth more
// work for the dynamic loader at every start. A failed allocation ends the
// program, as an uncaught std::bad_alloc would.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

class heap_text {
 public:
  heap_text() = default;
  explicit heap_text(std::string_view text) { append(text); }
  heap_text(const heap_text& other) { append(other.view()); }
  heap_text(heap_text&& other) noexcept
      : bytes_(other.bytes_), size_(other.size_), room_(other.room_) {
    other.bytes_ = nullptr;
    other.size_ = other.room_ = 0;
  }
  heap_text& operator=(const heap_text& other) { return *this = other.view(); }
  heap_text& operator=(heap_text&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(room_, other.room_);
    return *this;
  }
  heap_text& operator=(std::string_view text) {
    // `text` may lie in these bytes: it is copied before they are reused.
    heap_text copy(text);
    return *this = std::move(copy);
  }
  ~heap_text() { std::free(bytes_); }

  // Adds `size` bytes at the end.
  void append(const char* bytes, std::size_t size) {
    if (size == 0) return;
    if (room_ - size_ <= size) grow(size);
    std::memcpy(bytes_ + size_, bytes, size);
    size_ += size;
    bytes_[size_] = '\0';
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void clear() {
    size_ = 0;
    if (bytes_ != nullptr) bytes_[0] = '\0';
  }

  // The bytes, followed by a zero byte (which the text itself may also hold).
  const char* c_str() const { return bytes_ != nullptr ? bytes_ : ""; }
  std::string_view view() const { return {c_str(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool operator==(const heap_text& other) const { return view() == other.view(); }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  // Makes room for `more` bytes and the end mark.
  void grow(std::size_t more) {
    std::size_t room = room_ == 0 ? 64 : room_;
    while (room - size_ <= more) room *= 2;
    char* bytes = static_cast<char*>(std::realloc(bytes_, room));
    if (bytes == nullptr) std::abort();
    bytes_ = bytes;
    room_ = room;
  }

  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;  // bytes allocated, the end mark's among them
};
