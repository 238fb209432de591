#pragma once
// A file written beside its target and put in its place in one step once it
// is complete and on the disk, so that a reader (and a board after a power
// cut) sees the old file or the whole new one.
//
// Where the file system allows it the file is unnamed while it is written
// (O_TMPFILE): a writer killed half-way leaves nothing behind. A new target
// gets the file's name directly; an existing one is replaced through a
// hidden name that lives only between a link and a rename. Elsewhere the
// file has a hidden name from the start, removed on every failure. Hidden
// names are those of temporary_names.h, so that the next writer into the
// directory removes what a killed one left.

#include <string>

#include "dos/fs/temporary_names.h"

namespace dromlex {

class ReplacementFile {
 public:
  // Opens the file in the host directory `dir`, for writing, mode 0600
  // until commit; its hidden names come from `names`, which must outlive
  // it. Throws DosError with the host failure.
  ReplacementFile(const std::string& dir, TemporaryNames& names);
  // Abandons the file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The descriptor to write to (and to fchmod or futimens).
  int fd() const { return fd_; }

  // Syncs the file to the disk (as `durability` asks), closes it and puts it
  // in the place of the host path `target`, which lies in the directory
  // given at opening; then syncs that directory, so that after a power cut
  // the target is the old file or the whole new one. Throws DosError with
  // the host failure; the target is as before then, and the file is gone.
  // When its bytes must be on the disk before it takes the target's name:
  // always (a file of the board written anew), or only when it replaces a
  // file there (a copy: under a new name nothing is lost by a power cut,
  // and a placed copy is synced before its original goes).
  enum class Durability { always, when_replacing };
  void commit(const std::string& target, Durability durability = Durability::always);

  // Closes and removes the file; the target is untouched.
  void abandon() noexcept;

 private:
  bool link_to(const std::string& name) const;
  // Links the file to a fresh hidden name beside the target; returns it.
  std::string link_hidden() const;

  std::string dir_;
  TemporaryNames& names_;
  int fd_ = -1;
  std::string temp_;  // the hidden name when the file has one from the start
};

}  // namespace dromlex
