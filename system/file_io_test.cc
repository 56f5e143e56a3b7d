// The programs' files on this system: names in UTF-8 reach the files of
// those names, and bytes go in and out unchanged. Built for Windows too,
// where both need work that POSIX does not.
#include "system/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Bytes that a text mode would change: line ends, a Ctrl-Z, a zero byte.
const std::string awkward_bytes = std::string("a\r\nb\nc\r\x1a" "d\0e\xff", 12);

// As UTF-8 bytes; the names in the programs are.
std::string utf8(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path from_utf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

int create(const fs::path& path) { return open_file(utf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666); }

class file_io : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    folder = fs::temp_directory_path() / ("panel-file-io-" + std::to_string(tick));
    fs::create_directory(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string read_all(int fd) {
    fd_byte_source source(fd);
    std::string text;
    char buffer[5];  // several reads for each file
    for (std::size_t count; (count = source.read(buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    return text;
  }

  fs::path folder;
};

// Plain, Latin-1 and Cyrillic letters, and a folder named in them. The last
// name is two literals, since "\x9Fe" would be one hex escape; the
// parentheses tell clang they are one element on purpose.
const char* const names[] = {"form", "caf\xC3\xA9", "\xD0\xB6\xD0\xB8\xD0\xB2",
                             ("Gr\xC3\xBC\xC3\x9F" "e/\xD0\xB6")};

TEST_F(file_io, reads_the_file_a_utf8_name_names) {
  for (const char* name : names) {
    fs::path path = folder / from_utf8(name);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << awkward_bytes;
    int fd = open_for_reading(utf8(path).c_str());
    ASSERT_GE(fd, 0) << name;
    EXPECT_EQ(read_all(fd), awkward_bytes) << name;
    EXPECT_TRUE(close_file(fd));
  }
}

TEST_F(file_io, creates_the_file_a_utf8_name_names) {
  for (const char* name : names) {
    fs::path path = folder / from_utf8(name);
    fs::create_directories(path.parent_path());
    int fd = create(path);
    ASSERT_GE(fd, 0) << name;
    file_facts facts;
    EXPECT_TRUE(facts_of_file(fd, facts) && facts.regular);
    fd_byte_sink sink(fd);
    EXPECT_TRUE(sink.write(awkward_bytes.data(), awkward_bytes.size()));
    EXPECT_TRUE(close_file(fd));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), awkward_bytes) << name;
  }
}

TEST_F(file_io, creating_empties_an_existing_file) {
  fs::path path = folder / "old.inc";
  std::ofstream(path, std::ios::binary) << std::string(1000, 'z');
  int fd = create(path);
  ASSERT_GE(fd, 0);
  fd_byte_sink sink(fd);
  EXPECT_TRUE(sink.write("new", 3));
  EXPECT_TRUE(close_file(fd));
  EXPECT_EQ(fs::file_size(path), 3u);
}

TEST_F(file_io, a_folder_or_a_missing_file_cannot_be_read) {
  EXPECT_EQ(open_for_reading(utf8(folder).c_str()), -1);
  EXPECT_EQ(open_for_reading(utf8(folder / "missing.scr").c_str()), -1);
  EXPECT_EQ(create(folder / "no" / "such" / "folder.inc"), -1);
}

TEST_F(file_io, removes_a_file_by_its_utf8_name) {
  fs::path path = folder / from_utf8(names[2]);
  std::ofstream(path, std::ios::binary) << "x";
  EXPECT_TRUE(remove_file(utf8(path).c_str()));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(remove_file(utf8(path).c_str()));
}

TEST_F(file_io, a_new_file_replaces_the_old_in_one_step) {
  fs::path old_path = folder / from_utf8(names[2]);
  fs::path new_path = folder / from_utf8(std::string(".") + names[2] + ".1");
  std::ofstream(old_path, std::ios::binary) << "old";
  int fd = open_file(utf8(new_path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(open_file(utf8(new_path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666), -1);
  EXPECT_EQ(errno, EEXIST);
  fd_byte_sink sink(fd);
  EXPECT_TRUE(sink.write(awkward_bytes.data(), awkward_bytes.size()));
  EXPECT_EQ(write_offset(fd), static_cast<long long>(awkward_bytes.size()));
  EXPECT_TRUE(close_file(fd));
  EXPECT_TRUE(replace_file(utf8(new_path).c_str(), utf8(old_path).c_str()));
  EXPECT_FALSE(fs::exists(new_path));
  std::ifstream in(old_path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), awkward_bytes);
}

TEST_F(file_io, facts_tell_one_file_from_another) {
  fs::path one = folder / from_utf8(names[1]);
  fs::path other = folder / "other";
  std::ofstream(one, std::ios::binary) << "1";
  std::ofstream(other, std::ios::binary) << "2";
  fs::create_hard_link(one, folder / "link");
  file_facts facts_one, facts_other, facts_link, facts_folder;
  ASSERT_TRUE(facts_of_path(utf8(one).c_str(), facts_one));
  ASSERT_TRUE(facts_of_path(utf8(other).c_str(), facts_other));
  ASSERT_TRUE(facts_of_path(utf8(folder / "link").c_str(), facts_link));
  ASSERT_TRUE(facts_of_path(utf8(folder).c_str(), facts_folder));
  EXPECT_TRUE(facts_one.regular);
  EXPECT_FALSE(facts_folder.regular);
  EXPECT_TRUE(facts_one.same_file_as(facts_link));
  EXPECT_FALSE(facts_one.same_file_as(facts_other));
  int fd = open_for_reading(utf8(one).c_str());
  file_facts facts_open;
  ASSERT_TRUE(facts_of_file(fd, facts_open));
  EXPECT_TRUE(facts_open.same_file_as(facts_one));
  EXPECT_TRUE(close_file(fd));
  file_facts none;
  EXPECT_FALSE(facts_of_path(utf8(folder / "missing").c_str(), none));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(file_io, a_file_is_cut_where_its_writes_ended) {
  fs::path path = folder / "in_place";
  std::ofstream(path, std::ios::binary) << std::string(100, 'z');
  EXPECT_TRUE(may_write(utf8(path).c_str()));
  int fd = open_file(utf8(path).c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  fd_byte_sink sink(fd);
  EXPECT_TRUE(sink.write("abc", 3));
  EXPECT_TRUE(cut_file(fd, write_offset(fd)));
  EXPECT_TRUE(close_file(fd));
  EXPECT_EQ(fs::file_size(path), 3u);
}

#ifndef _WIN32  // symbolic links need rights that a Windows user seldom has
// The place of a path is the folder and name its links lead to, there or
// not; a folder reached through a link is the same folder.
TEST_F(file_io, a_place_is_where_the_links_lead) {
  fs::create_directory(folder / "real");
  fs::create_directory_symlink("real", folder / "linked");
  fs::create_symlink("../real/target.h", folder / "linked" / "hop");
  fs::create_symlink("hop", folder / "real" / "first");
  fs::create_symlink("round", folder / "round");
  struct expected_place {
    fs::path path;
    const char* name;  // nullptr: no place, with `error`
    int error = 0;
  };
  const expected_place cases[] = {
      {folder / "linked" / "first", "target.h"},
      {folder / "real" / "target.h", "target.h"},
      {folder / "round", nullptr, ELOOP},
      {folder / "missing" / "x.h", nullptr, ENOENT},
      {folder / "real/", nullptr, EISDIR},
  };
  file_facts real;
  ASSERT_TRUE(facts_of_path(utf8(folder / "real").c_str(), real));
  for (const expected_place& c : cases) {
    SCOPED_TRACE(c.path.string());
    file_place place;
    file_facts target, where;
    bool exists = true;
    bool found = find_file_place(utf8(c.path).c_str(), place, target, exists);
    EXPECT_EQ(found, c.name != nullptr);
    if (!found) {
      EXPECT_EQ(errno, c.error);
      continue;
    }
    EXPECT_EQ(place.name, c.name);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(facts_of_folder(place.folder, where) && where.same_file_as(real));
    close_place(place);
  }
}
#endif

}  // namespace
