#pragma once
// The file base opened by the last rafile command, kept open for the next
// one: run in process, rafile runs once per imported file, and a base
// opened afresh each time would have to recover its whole WAL first (it is
// closed without a checkpoint), reading more the larger the WAL has grown.
// The program that runs rafile owns one and hands it to every command.

#include <memory>
#include <string>

#include "common/file_system.h"
#include "filebase/file_base.h"

namespace dromlex {

class OpenFileBase {
 public:
  // The file base FILEBASE.DB of the current directory of `fs`: the kept
  // one while its name still stands for the same file and the busy timeout
  // is the same, else one opened afresh (created when `create` is set:
  // written whole beside it and given its name in one step, so that a
  // program killed meanwhile leaves no FILEBASE.DB, never an empty one).
  // Throws FileBaseError when the file system or SQLite cannot give it, and
  // for what would be taken as an empty base but is none: a FILEBASE.DB of
  // 0 bytes, or none beside its log FILEBASE.DB-wal (which may hold what
  // it lost).
  FileBase& get(FileSystem& fs, bool create, int busy_timeout_ms);

  // Throws FileBaseError when FILEBASE.DB of the current directory of `fs`
  // is missing but its log is there: what get() says then.
  static void refuse_log_without_base(FileSystem& fs);

 private:
  std::unique_ptr<FileBase> base_;
  FileIdentity identity_;
  int busy_timeout_ms_ = 0;
};

}  // namespace dromlex
