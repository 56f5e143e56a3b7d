// Replacing a file as a whole: what is written goes to a new file beside the
// target, which takes the target's place only when every byte and the close
// have succeeded. Until then, and whenever anything fails or the program is
// interrupted, the old file stays exactly as it was.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>

#include "emit/byte_sink.h"
#include "system/file_io.h"

enum class output_opening {
  ready,          // sink() takes the bytes
  same_as_input,  // the target is one of the inputs; nothing was touched
  cannot_create,  // the target can be neither replaced nor written
};

// Whether the paths `a` and `b` name one file that writing one would take
// from the other: the same regular file, by any name or link, or the same
// place for a file yet to be made. A device such as /dev/null takes both.
bool same_output_target(const std::string& a, const std::string& b);

class output_file final {
 public:
  // How the target is written, as prepare() found it.
  enum class method {
    replace,   // a regular file, or none yet: a new file is renamed over it
    in_place,  // a regular file in a folder that takes no new file
    direct,    // not a regular file (a FIFO, a device): written as it is
  };

  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  // Abandons whatever was not committed.
  ~output_file();

  // Prepares to write `path`, once per object. Through a symbolic link the
  // file it names is the target, and the link stays. Refuses (same_as_input)
  // when `path` names the same file as one of `inputs`, open descriptors
  // (-1 is skipped). A target that exists must be writable, else
  // cannot_create, as when its folder is missing or it is a directory.
  // Opening a FIFO waits for its reader, as open(2) does.
  //
  // Replacing, the new file is made now, hidden beside the target
  // (.NAME.PID-N), with the target's permission bits, and its owner and
  // group where the system allows (a new target gets 0666 less the umask).
  // While it is pending, SIGINT, SIGTERM and SIGHUP remove it and then do
  // what they did before (by default, end the program by that signal); a
  // signal that was ignored stays ignored. The first prepare() takes these
  // signals over for good (with nothing pending, they act as before); a
  // handler the program sets for them later takes the cleanup away. Up to
  // four replacements may be pending at once; further ones, like a folder
  // that takes no new file, are written in place.
  output_opening prepare(const char* path, std::initializer_list<int> inputs);

  // Before prepare(): the new file takes its permission bits, and its owner
  // and group where the system allows, from the open file `fd` rather than
  // from the target, as a copy of that file must (a backup of a private file
  // stays private). A failure to give them makes commit() fail, the target
  // untouched.
  void take_mode_from(int fd) { mode_source_ = fd; }

  method how() const { return method_; }
  // Where the bytes go once prepare() returned ready. A failed write makes
  // commit() fail even if the caller goes on. Flush any buffer of your own
  // into it before commit().
  byte_sink& sink() { return sink_; }

  // Puts what was written in place: closes the file and, when replacing,
  // renames it over the target. False if any write, the close or the rename
  // failed, or if nothing is prepared (any more); the target is then as it
  // was, except in_place, where a file already written over is cut to
  // nothing rather than left mixed.
  bool commit();
  // Gives up: the new file is removed and the target stays as it was (in
  // place, as for a failed commit()).
  void abandon();

 private:
  // Writes to the descriptor and remembers any failure.
  class checked_sink final : public byte_sink {
   public:
    bool write(const char* bytes, std::size_t size) override;
    int fd = -1;
    bool failed = false;
  };

  // Makes the new file beside `target`, with the owner and mode of `old`
  // when there is an old file; false if no new file can be made there.
  bool open_replacement(const std::string& target, const file_facts* old);
  bool finish(bool keep);

  // Gives the open file what take_mode_from() asked for, if anything.
  void give_asked_mode();

  method method_ = method::direct;
  int mode_source_ = -1;  // take_mode_from()'s file, or -1
  checked_sink sink_;
  std::string target_;           // what a replacement is renamed to
  char new_path_[PATH_MAX] = {};  // the new file while a replacement is pending
};
