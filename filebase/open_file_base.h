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
  // is the same, else one opened afresh (created when `create` is set).
  // Throws FileBaseError when the file system or SQLite cannot give it.
  FileBase& get(FileSystem& fs, bool create, int busy_timeout_ms);

 private:
  std::unique_ptr<FileBase> base_;
  FileIdentity identity_;
  int busy_timeout_ms_ = 0;
};

}  // namespace dromlex
