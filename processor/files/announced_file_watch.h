#pragma once
// The announced file as the size step saw it, and whether it is still so.
// A mailer may still be writing a file into the inbound directory while its
// TIC is handled: a file whose size, content time or identity moved since
// its size was taken is neither placed nor deleted, and its TIC stays for a
// later run, when the file is whole.

#include "processor/core/run.h"

namespace dromlex {

// Remembers run.tic.file_name of the current (inbound) directory as it is
// now, in run.announced_file.
void remember_announced_file(Run& run);

// True when inbound_path + "\" + file_name is still the file that
// remember_announced_file saw: the same file, of the same size and
// modification time.
bool announced_file_unchanged(Run& run);

// announced_file_unchanged, and no other process may be writing the file
// now (a lease probe: see FileSystem::may_be_written). What is placed and
// imported is published only when this holds after the import.
bool announced_file_settled(Run& run);

}  // namespace dromlex
