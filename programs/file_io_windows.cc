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

#include <string_view>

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

bool same_letters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// Whether the system takes `path` for a device, whatever folder it names:
// its last part, up to the first dot or colon and without trailing blanks,
// is one of the names that DOS kept for devices. Such a name never reaches
// a file, and opening COM1 or AUX can wait for ever.
bool names_a_device(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  base = base.substr(0, base.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (same_letters(base, device)) return true;
  if (base.size() < 4 || !(same_letters(base.substr(0, 3), "COM") || same_letters(base.substr(0, 3), "LPT")))
    return false;
  std::string_view number = base.substr(3);
  // A digit, or the superscripts 1, 2 and 3 in UTF-8.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

int open_wide(const char* path, int flags) {
  if (names_a_device(path)) return -1;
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
