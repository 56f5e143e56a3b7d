// Replacing a file as a whole: what is written goes to a new file beside the
// target, which takes the target's place only when every byte and the close
// have succeeded. Until then, and whenever anything fails or the program is
// ended by a signal, the old file stays exactly as it was. The target is
// looked up once, in its folder held open, and checked and replaced there,
// so that nothing renamed meanwhile can turn the output onto an input.
#pragma once

#include <climits>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "emit/byte_sink.h"
#include "system/file_io.h"

enum class output_opening {
  ready,          // sink() takes the bytes
  same_as_input,  // the target is one of the inputs; nothing was touched
  cannot_create,  // the target can be neither replaced nor written; nothing was touched
};

// What prepare() found; compares equal to its opening.
struct output_preparation {
  output_opening opening = output_opening::cannot_create;
  int error = 0;  // for cannot_create, the system's reason (an errno value)
  bool operator==(output_opening other) const { return opening == other; }
};

// How commit() went; true when the target now holds what was written.
struct output_commit {
  bool done = false;
  int error = 0;                      // when not done, the system's reason (an errno value)
  bool in_place = false;              // the target was written over where it stands
  bool as_it_was = true;              // when not done: the target holds what it held before
  bool special_bits_dropped = false;  // done, but without the old set-user-ID or set-group-ID bit
  bool unchanged = false;             // done: the target held these bytes already and was left alone
  operator bool() const { return done; }
};

class output_file final {
 public:
  // How the target is written, as prepare() found it.
  enum class method {
    replace,   // a regular file, or none yet: a new file is renamed over it
    in_place,  // a regular file in a folder that takes no new file: written over at commit()
    direct,    // not a regular file (a FIFO, a device): written as it is
  };

  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  // Abandons whatever was not committed.
  ~output_file();

  // Before prepare(): the new file takes the owner, group and permissions
  // of the open file `fd` instead of those of the file it replaces.
  void take_mode_from(int fd) { mode_source_ = fd; }
  // Before prepare(): commit() leaves a regular target alone, its time
  // too, when it already holds exactly the bytes written, so that nothing
  // made from it is made again. The bytes are also kept in memory to be
  // compared, and the target is read through the folder held.
  void leave_alone_when_same() { leave_same_ = true; }

  // Prepares to write `path`, once per object. Through a symbolic link the
  // file it names is the target, and the link stays. Refuses (same_as_input)
  // when the target is the same file as one of `inputs`, open descriptors
  // (-1 is skipped). A target that exists must be writable, else
  // cannot_create, as when its folder is missing or it is a directory; the
  // error says why. Opening a FIFO waits for its reader, as open(2) does.
  //
  // Replacing, the new file is made now, hidden beside the target
  // (.NAME.PID-N), with the target's mode, owner and group as far as
  // take_mode_of (file_io.h) may give them (a new target gets 0666 less the
  // umask); commit() tells of a set-user-ID or set-group-ID bit lost.
  // When it cannot be made, that is the error, with one exception: where
  // the folder takes no new file for want of permission (EACCES, EPERM) and
  // the target exists and may be written, the target is written in place,
  // and what goes to sink() is held until commit(). While a new file is
  // pending, every signal that ends a program by default removes it and
  // then does what it did before; a signal that was ignored stays ignored.
  // Up to eight replacements may be pending at once; one more is
  // cannot_create (EMFILE).
  output_preparation prepare(const char* path, std::initializer_list<int> inputs);

  method how() const { return method_; }
  // Whether this and `other`, both prepared, write the same file: the same
  // name in the same folder, existing or not, or one regular file by two
  // names. A device such as /dev/null takes both.
  bool same_target_as(const output_file& other) const;

  // Where the bytes go once prepare() returned ready. A failed write makes
  // commit() fail even if the caller goes on. Flush any buffer of your own
  // into it before commit().
  byte_sink& sink() { return sink_; }

  // Puts what was written in place: when replacing, closes the new file and
  // renames it over the target; in place, makes room for the whole content
  // first, then writes it over the old, and puts the old content back if
  // anything fails after that. Not done if any write, the close or the
  // rename failed, or if nothing is prepared (any more); the target is then
  // as it was (as_it_was is false only when a failure in place could not
  // be undone).
  output_commit commit();
  // Gives up: the new file is removed, and the target stays as it was.
  void abandon();

 private:
  // Writes to the descriptor, or holds the bytes for a write in place, and
  // remembers the first failure.
  class checked_sink final : public byte_sink {
   public:
    bool write(const char* bytes, std::size_t size) override;
    int fd = -1;
    bool holding = false;
    bool keeping = false;  // written and also held, to be compared with the target
    heap_text held;
    int error = 0;  // the first failure, 0 for none
  };

  // The new file's name in its folder, as the signal cleanup reads it.
  struct pending_name {
    int folder = -1;
    char name[256] = {};  // short enough for any folder entry
  };

  output_preparation fail(int error);
  // Makes the new file in the target's folder; the errno value that kept it
  // from being made, 0 when it was.
  int open_replacement(const file_facts* old);
  output_preparation open_in_place(std::initializer_list<int> inputs);
  // Looks again at the file just opened by name as sink_.fd, into `opened`:
  // nothing when it may be written, else what prepare() returns.
  std::optional<output_preparation> check_opened(std::initializer_list<int> inputs,
                                                 file_facts& opened);
  output_commit write_in_place();
  // Whether the target, still the file prepare() found, holds exactly `bytes`.
  bool target_holds(std::string_view bytes) const;
  output_commit finish(bool keep);

  method method_ = method::direct;
  checked_sink sink_;
  file_place place_;         // the target's folder, held while prepared, and its name there
  file_facts folder_;        // which folder that is
  file_facts target_;        // what was there when prepared
  bool target_exists_ = false;
  bool special_dropped_ = false;
  int mode_source_ = -1;
  bool leave_same_ = false;
  pending_name new_name_;    // the new file while a replacement is pending
};

// For tests alone: `hook` runs in every prepare() once the target has been
// checked against the inputs and before anything is made, opened or
// renamed, so that a test can change the target at that moment. nullptr
// takes it away.
void run_after_output_check(void (*hook)());
