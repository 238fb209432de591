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

// After the TIC's import and replaced-file removal. When the inbound file
// changed since its size was taken (or, for a file not imported, another
// process may be writing it now; an imported one was probed after its
// import), what was placed is taken back (take_back_placed_file, with
// `imported`): nothing is deleted, and the next run places it whole.
// Otherwise, in DELETE mode, file_name and tic_name wait in
// run.placed_originals for remove_placed_originals. Nothing else in COPY
// mode. The inbound directory is current afterwards.
void finish_placed_tic(Run& run, const AreaEntry& area, bool imported);

// How many placed originals wait for their sync before finish_placed_tic
// lets them go (remove_placed_originals) without waiting for the loop's end.
inline constexpr std::size_t kMostWaitingOriginals = 256;

// DELETE mode, at the end of the TIC loop (however it ends) and whenever
// kMostWaitingOriginals wait: the files
// placed in this run and their directory entries are put on the disk in
// one sync of each file system, and only then are their inbound originals
// and TICs deleted; so after a power cut no placed file lacks its bytes
// while its original is gone, and a run of thousands of TICs pays for one
// flush, not one per file. An original that changed since its check stays
// with its TIC (an always "??" entry says so); a sync that fails leaves
// them all, for the next run, which an always entry says. The inbound
// directory is current afterwards. Each original goes before its TIC, by
// way of the TIC's .FIC name (finished_tic.h). Throws DosError when a
// deletion fails (a run-level failure).
void remove_placed_originals(Run& run);

}  // namespace dromlex
