// The Windows side of file_io.h, for the C runtime of MinGW-w64 (and MSVC):
// every descriptor in binary mode, so that no line end is changed and no
// Ctrl-Z ends a file, and every name converted from UTF-8 to the wide
// characters that the system's file names are made of.
#include "programs/file_io.h"

#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h>

namespace {

std::string utf8_from_wide(const wchar_t* wide) {
  int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

// The wide form of a UTF-8 name; empty when it is not valid UTF-8, and so
// names no file.
std::wstring wide_from_utf8(const char* text) {
  int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), size);
  wide.pop_back();
  return wide;
}

int open_wide(const char* path, int flags) {
  std::wstring wide = wide_from_utf8(path);
  if (wide.empty()) return -1;
  return ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool has_type(int fd, unsigned type) {
  struct _stat64 status;
  return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == type;
}

}  // namespace

program_arguments::program_arguments(int argc, char* argv[]) {
  for (int fd = 0; fd <= 2; ++fd) ::_setmode(fd, _O_BINARY);
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) strings_.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
  } else {
    strings_.assign(argv, argv + argc);
  }
  for (std::string& text : strings_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

int standard_output() { return 1; }

int open_for_reading(const char* path) {
  int fd = open_wide(path, _O_RDONLY);
  if (fd < 0) return -1;
  // A directory holds no text; treat it as missing.
  if (has_type(fd, _S_IFDIR)) {
    ::_close(fd);
    return -1;
  }
  return fd;
}

int create_for_writing(const char* path) { return open_wide(path, _O_WRONLY | _O_CREAT | _O_TRUNC); }

bool close_file(int fd) { return ::_close(fd) == 0; }

bool is_regular_file(int fd) { return has_type(fd, _S_IFREG); }

bool remove_file(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  return !wide.empty() && ::_wunlink(wide.c_str()) == 0;
}

std::size_t fd_byte_source::read(char* buffer, std::size_t size) {
  int count = ::_read(fd_, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool fd_byte_sink::write(const char* bytes, std::size_t size) {
  while (size > 0) {
    int count = ::_write(fd_, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    if (count <= 0) return false;
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}
