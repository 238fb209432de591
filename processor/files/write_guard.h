#pragma once
// A file that another process is still writing into the inbound directory
// (a mailer or an upload that writes the TIC first and the file in pieces)
// is never published: it is not taken while a writer may have it, and a
// copy and file-base entry made before a change was seen are taken back.
// Its TIC stays for a later run, which finds the file whole.

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// True when another process may still be writing run.tic.file_name of the
// inbound directory (see FileSystem::may_be_written).
bool announced_file_being_written(Run& run);

// The file is not taken now: the always entry "  ?? FILE is still being
// written; FILE and TIC stay in the inbound directory." Nothing is
// counted. Returns Next::tic.
Next keep_file_being_written(Run& run);

// The file changed after it was placed in area.area_dir (and, with
// `imported`, entered in the file base): the entry is removed with
// "rafile kill FILE AREA" run from start_dir, the copy in the area
// directory deleted, files_placed and bytes_placed given back, and an
// always entry says so. The file and its TIC stay in the inbound directory
// (in COPY mode the TIC's .DIC name goes back to .TIC at the end of the
// run). start_dir is current afterwards.
void take_back_placed_file(Run& run, const AreaEntry& area, bool imported);

}  // namespace dromlex
