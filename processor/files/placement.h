#pragma once
// Placing the announced file in its area directory by COPY or DELETE mode,
// and, in DELETE mode, removing the file and its TIC from the inbound
// directory once the TIC's work is done.

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// Enters area.area_dir, copies a waiting File_Id.Diz there (and deletes it
// from the inbound directory), shows and logs "Moving"/"Copying" and places
// the file. In DELETE mode, where the inbound and the area directory share a
// file system, the area directory gets a second name of the file (a hard
// link, replacing an older file of that name in one step; one an earlier,
// stopped run left there counts as placed). Otherwise it copies with
// "copy <inbound>\<file> >quiet.cap" and checks the copy: it must exist in
// the area directory, be another file than the source and have the source's
// size. Then files_placed + 1 and bytes_placed + file_size; in COPY
// mode the TIC is renamed .DIC (dic_renames + 1). Nothing is deleted here.
//
// When the area directory cannot be entered, the copy fails or is short, or
// the inbound file changed since its size was taken (before the copy or
// while it ran),
// an always-level "??" entry says so, nothing is counted or renamed, a copy
// this step left behind in the area directory (of the file or of the
// File_Id.Diz) is removed, and false is returned: the TIC and its file stay
// in the inbound directory as they were, for the next run.
//
// The inbound directory is current afterwards (when it can be entered).
bool place_file(Run& run, const AreaEntry& area);

// DELETE mode, after the TIC's import and replaced-file removal: enters the
// inbound directory and deletes file_name, then tic_name. Nothing in COPY
// mode. When the file changed since its size was taken nothing is deleted
// and an always "??" entry says so: the next run places it whole. Throws
// DosError when a deletion fails (a run-level failure).
void finish_placed_tic(Run& run);

}  // namespace dromlex
