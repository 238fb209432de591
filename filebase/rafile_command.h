#pragma once
// rafile, the file-base utility, as an in-process program over the shared
// DOS file system. The file base is FILEBASE.DB in the current directory.
//
//   rafile import AREA LIST [/UNAME]  enters every file of the import list
//                                      (see import_list.h) in area AREA, with
//                                      the size and date of the file beside
//                                      the list and NAME as its uploader; an
//                                      entry of the same name is replaced
//   rafile kill NAME AREA              removes the files matching NAME (a DOS
//                                      name or wildcard pattern) from area
//                                      AREA and, once that is committed,
//                                      from the area's directory: that of
//                                      its latest import (a DOS directory,
//                                      resolved through this run's drives).
//                                      An entry imported from another
//                                      directory deletes nothing there,
//                                      which a message says. A base from
//                                      before area directories were kept
//                                      deletes where each was imported from
//   rafile list [AREA]                 prints the file base (one area or all)
//                                      in the FILES.BBS layout
//   rafile --help (-h, /?)             prints the usage
//
// Exit codes: 0 done; 1 bad input (bad area number, missing list or file,
// unknown area, no matching file); 2 a usage error (no or an unknown
// command, a missing or surplus argument, an unknown option), as for every
// program of the board; 3 the file base cannot be used (locked by another
// program past the wait, damaged, not writable); 4 the disk refused (below).
// Bad input and usage errors change nothing.

#include <string_view>

#include "common/in_process_program.h"
#include "filebase/file_base.h"
#include "filebase/open_file_base.h"

namespace dromlex {

inline constexpr int kRafileOk = 0;
inline constexpr int kRafileBadInput = 1;
inline constexpr int kRafileUsage = 2;
inline constexpr int kRafileFileBaseFailed = 3;
// A file could not be read, written or deleted (access denied, a full disk,
// a read error): the input was right, the disk refused.
inline constexpr int kRafileIoFailure = 4;

struct RafileOptions {
  // How long a lock held by another writer is waited for.
  int busy_timeout_ms = FileBase::kDefaultBusyTimeoutMs;
};

// args[0] is the name as typed; DOS paths are resolved through call.fs;
// messages go to call.output, errors to call.error_output. The file base is
// taken from `open` and left open there for the next command.
int run_rafile(InProcessCall& call, OpenFileBase& open, const RafileOptions& options = {});
// True for the words that ask for the usage (--help, /?, -h; any case).
bool rafile_asks_for_usage(std::string_view command);

}  // namespace dromlex
