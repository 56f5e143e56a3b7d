// The Windows side of file_io.h, for the C runtime of MinGW-w64 (and MSVC):
// every descriptor in binary mode, so that no line end is changed and no
// Ctrl-Z ends a file, and every name converted from UTF-8 to the wide
// characters that the system's file names are made of.
#include "system/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "system/paths.h"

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
  std::string_view base = base_name_of(path);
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

// The errno value nearest to the system's last error.
int errno_from_last_error() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EACCES;
  }
}

// Opens `path` with CreateFileW. Every file is shared for deleting too, so
// that the cleanup after Ctrl-C can remove a new file that is still open.
HANDLE open_handle(const char* path, DWORD access, DWORD disposition, DWORD flags = 0) {
  std::wstring wide = wide_from_utf8(path);
  if (wide.empty() || names_a_device(path)) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

bool fill_facts(HANDLE handle, file_facts& facts) {
  facts = {};
  // A device or a pipe has no place on a volume: it is there, but no file.
  if (::GetFileType(handle) != FILE_TYPE_DISK) return true;
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(handle, &information)) return false;
  facts.regular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  facts.identified = true;
  facts.volume = information.dwVolumeSerialNumber;
  facts.index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                information.nFileIndexLow;
  facts.size = static_cast<long long>((static_cast<unsigned long long>(information.nFileSizeHigh) << 32) |
                                      information.nFileSizeLow);
  // FILETIME counts 100 ns from 1601; 11644473600 seconds lie between the two starts.
  unsigned long long ticks =
      (static_cast<unsigned long long>(information.ftLastWriteTime.dwHighDateTime) << 32) |
      information.ftLastWriteTime.dwLowDateTime;
  facts.modified = (static_cast<long long>(ticks) - 116444736000000000LL) * 100;
  return true;
}

BOOL WINAPI on_console_event(DWORD);
void (*volatile cleanup_function)() = nullptr;

BOOL WINAPI on_console_event(DWORD) {
  if (cleanup_function != nullptr) cleanup_function();
  return FALSE;  // on to the next handler, by default the end of the program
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
  count_ = static_cast<int>(strings_.size());
  values_ = pointers_.data();
}

int standard_input() { return 0; }

int standard_output() { return 1; }

int standard_error() { return 2; }

bool standard_output_is_terminal() {
  HANDLE console = reinterpret_cast<HANDLE>(::_get_osfhandle(1));
  DWORD mode = 0;
  return console != INVALID_HANDLE_VALUE && ::GetConsoleMode(console, &mode) &&
         ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

heap_text own_program_path() {
  // The longest path Windows has, in UTF-16 units.
  std::wstring path(32768, L'\0');
  DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (size == 0 || size >= path.size()) return heap_text();
  path.resize(size);
  return heap_text(utf8_from_wide(path.c_str()));
}

void become_program(const char*, const char* const[]) {
  // Windows has no exec: a program started in its place would be another
  // process, which the one that started panel would not wait for.
  errno = ENOSYS;
}

// ---- Files ---------------------------------------------------------------------

int open_file(const char* path, int flags, int) {
  DWORD access = (flags & O_ACCMODE) == O_RDONLY ? GENERIC_READ
                 : (flags & O_ACCMODE) == O_RDWR ? GENERIC_READ | GENERIC_WRITE
                                                 : GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if ((flags & O_CREAT) && (flags & O_EXCL)) {
    disposition = CREATE_NEW;
  } else if (flags & O_CREAT) {
    disposition = flags & O_TRUNC ? CREATE_ALWAYS : OPEN_ALWAYS;
  }
  HANDLE handle = open_handle(path, access, disposition);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_from_last_error();
    return -1;
  }
  // O_TRUNC empties a file, and leaves a device or a pipe alone, as on POSIX.
  if ((flags & O_TRUNC) && !(flags & O_CREAT) && ::GetFileType(handle) == FILE_TYPE_DISK &&
      !::SetEndOfFile(handle)) {
    errno = errno_from_last_error();
    ::CloseHandle(handle);
    return -1;
  }
  int mode = (flags & O_ACCMODE) == O_RDONLY ? _O_RDONLY
             : (flags & O_ACCMODE) == O_RDWR  ? _O_RDWR
                                              : _O_WRONLY;
  int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), mode | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

int open_for_reading(const char* path, reading_kind& kind) {
  int fd = open_for_reading(path);
  if (fd < 0) return -1;
  // Windows has no FIFOs among its files; a named pipe or a device such as
  // CON opens as a handle of its own type.
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD type = handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : ::GetFileType(handle);
  kind = type == FILE_TYPE_DISK ? reading_kind::file
         : type == FILE_TYPE_PIPE ? reading_kind::fifo
                                  : reading_kind::other;
  return fd;
}

int open_for_reading(const char* path) {
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS, so it
  // counts as missing; errno says why, as on POSIX.
  int fd = open_file(path, O_RDONLY);
  if (fd < 0 && errno == EACCES) {
    std::wstring wide = wide_from_utf8(path);
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) errno = EISDIR;
  }
  return fd;
}

bool close_file(int fd) { return ::_close(fd) == 0; }

bool remove_file(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  return !wide.empty() && ::DeleteFileW(wide.c_str());
}

bool mark_modified_now(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  if (wide.empty()) return false;
  HANDLE file = ::CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = EACCES;
    return false;
  }
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  bool set = ::SetFileTime(file, nullptr, nullptr, &now) != 0;
  ::CloseHandle(file);
  if (!set) errno = EACCES;
  return set;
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

// ---- What replacing a file needs -----------------------------------------------

bool facts_of_path(const char* path, file_facts& facts) {
  if (names_a_device(path)) {
    facts = {};  // there, but not a file
    return true;
  }
  // No access asked for, so that any file (and a folder) opens to be looked at.
  HANDLE handle = open_handle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_from_last_error();
    return false;
  }
  bool known = fill_facts(handle, facts);
  ::CloseHandle(handle);
  if (!known) errno = EACCES;
  return known;
}

bool facts_of_file(int fd, file_facts& facts) {
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && fill_facts(handle, facts);
}

bool may_write(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

namespace {

// The folders that file_place::folder stands for: a path each, ending in a
// separator, or empty for the current folder. Windows has no lookup in an
// open folder, so names are looked up through these paths.
std::vector<std::string> held_folders;
std::vector<bool> folder_held;

int hold_folder(std::string path) {
  for (std::size_t i = 0; i < held_folders.size(); ++i) {
    if (folder_held[i]) continue;
    held_folders[i] = std::move(path);
    folder_held[i] = true;
    return static_cast<int>(i);
  }
  held_folders.push_back(std::move(path));
  folder_held.push_back(true);
  return static_cast<int>(held_folders.size() - 1);
}

std::string in_folder(int folder, const char* name) {
  bool held = folder >= 0 && static_cast<std::size_t>(folder) < held_folders.size() && folder_held[folder];
  return (held ? held_folders[folder] : std::string()) + name;
}

// A held folder's path as the system opens the folder itself: without its
// last separator, but a drive's root kept whole, and "." for the current one.
std::string folder_itself(std::string folder) {
  if (folder.empty()) return ".";
  if (folder.size() > 1 && folder[folder.size() - 2] != ':') folder.pop_back();
  return folder;
}

// What renaming `path` reaches: the name the system opens in the end, as
// renaming over a symbolic link replaces the link itself. Without a file
// there is no link to follow.
bool final_name(const char* path, std::string& name, file_facts& facts, bool& exists) {
  name = path;
  exists = false;
  if (names_a_device(path)) {
    facts = {};  // there, but not a file
    exists = true;
    return true;
  }
  HANDLE handle = open_handle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_from_last_error();
    return errno == ENOENT;
  }
  exists = fill_facts(handle, facts);
  std::wstring wide(32768, L'\0');
  DWORD size = ::GetFinalPathNameByHandleW(handle, wide.data(), static_cast<DWORD>(wide.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(handle);
  if (!exists || size == 0 || size >= wide.size()) {
    errno = EACCES;
    return false;
  }
  wide.resize(size);
  name = utf8_from_wide(wide.c_str());
  return true;
}

}  // namespace

bool find_file_place(const char* path, file_place& place, file_facts& target, bool& exists) {
  close_place(place);
  std::string resolved;
  if (!final_name(path, resolved, target, exists)) return false;
  place.name = base_name_of(resolved);
  if (place.name.empty()) {
    errno = EISDIR;
    return false;
  }
  std::string folder(folder_of(resolved));
  std::wstring wide = wide_from_utf8(folder_itself(folder).c_str());
  DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = attributes == INVALID_FILE_ATTRIBUTES ? ENOENT : ENOTDIR;
    return false;
  }
  place.folder = hold_folder(std::move(folder));
  return true;
}

void close_place(file_place& place) {
  if (place.folder >= 0 && static_cast<std::size_t>(place.folder) < folder_held.size())
    folder_held[place.folder] = false;
  place.folder = -1;
}

bool facts_of_folder(int folder, file_facts& facts) {
  bool held = folder >= 0 && static_cast<std::size_t>(folder) < held_folders.size() && folder_held[folder];
  std::string path = folder_itself(held ? held_folders[folder] : std::string());
  HANDLE handle = open_handle(path.c_str(), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_from_last_error();
    return false;
  }
  bool known = fill_facts(handle, facts);
  ::CloseHandle(handle);
  return known;
}

bool may_write_in(int folder, const char* name) {
  if (may_write(in_folder(folder, name).c_str())) return true;
  errno = EACCES;
  return false;
}

int open_in(int folder, const char* name, int flags, int mode) {
  return open_file(in_folder(folder, name).c_str(), flags, mode);
}

bool replace_in(int folder, const char* from, const char* to) {
  return replace_file(in_folder(folder, from).c_str(), in_folder(folder, to).c_str());
}

bool remove_in(int folder, const char* name) { return remove_file(in_folder(folder, name).c_str()); }

bool take_mode_of(int, const file_facts&, bool& special_dropped) {
  // The new file gets the permissions its folder gives; the old one's
  // read-only attribute is not set, or it could not be replaced. There are
  // no set-user-ID or set-group-ID bits to lose.
  special_dropped = false;
  return true;
}

long long write_offset(int fd) { return ::_lseeki64(fd, 0, SEEK_CUR); }

bool cut_file(int fd, long long size) { return ::_chsize_s(fd, size) == 0; }

bool reserve_file_space(int fd, long long size) {
  // Growing the file takes the room; what it is grown by is written over
  // or cut off again.
  long long now = ::_filelengthi64(fd);
  if (now < 0) return false;
  if (size <= now) return true;
  errno_t error = ::_chsize_s(fd, size);
  errno = error;
  return error == 0;
}

long long read_at(int fd, long long offset, char* bytes, std::size_t size) {
  if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  return ::_read(fd, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

std::size_t write_at(int fd, long long offset, const char* bytes, std::size_t size) {
  if (::_lseeki64(fd, offset, SEEK_SET) < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    std::size_t part = size - done < INT_MAX ? size - done : INT_MAX;
    int count = ::_write(fd, bytes + done, static_cast<unsigned>(part));
    if (count == 0) errno = ENOSPC;
    if (count <= 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

bool flush_file(int fd) { return ::_commit(fd) == 0; }

bool replace_file(const char* from, const char* to) {
  std::wstring wide_from = wide_from_utf8(from);
  std::wstring wide_to = wide_from_utf8(to);
  if (wide_from.empty() || wide_to.empty()) return false;
  // Windows refuses to replace a file while anyone has it open, a reader
  // (another run, an editor, a virus scanner) included; such a hold is
  // short, so the replacement is tried again for up to a second.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
      errno = errno_from_last_error();
      return false;
    }
    ::Sleep(10);
  }
  errno = EACCES;
  return false;
}

long process_number() { return static_cast<long>(::GetCurrentProcessId()); }

// ---- Signals -----------------------------------------------------------------

void fail_writes_instead_of_dying() {
  // A write to a pipe that nobody reads fails, and there is no file-size
  // limit: nothing ends the program for a write.
}

void clean_up_when_interrupted(void (*clean_up)()) {
  if (cleanup_function == nullptr) ::SetConsoleCtrlHandler(on_console_event, TRUE);
  cleanup_function = clean_up;
}
