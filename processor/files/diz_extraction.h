#pragma once
// File_Id.Diz extraction: an archive ending in ZIP, ARJ, SDN or LZH is
// unpacked into the scratch directory; a File_Id.Diz found there is copied
// into the inbound directory and becomes the file's description.

#include "processor/core/run.h"

namespace dromlex {

enum class ExtractionOutcome {
  not_scanned,      // nothing unpacked, or unpacked for the description alone: outcome step
  scan,             // unpacked, a scanner is set: the scan follows, scratch directory current
  // The unpacker ran but reported failure and a scanner is set: the scan
  // of what came out follows, and the archive is kept out of the areas
  // even when that is clean.
  scan_not_unpacked,
  unpacker_failed,  // the unpacker could not be started: the run ends without summary
  // The scratch directory could not be made or entered while a scanner is
  // set: the archive stays in the inbound directory unplaced
  // (keep_without_scratch_directory). Without a scanner the TIC goes on
  // without File_Id.Diz (not_scanned) after an always-level log entry.
  no_scratch,
};

// Runs after the mode line, with the inbound directory current. Leaves the
// inbound directory current except for `scan`.
ExtractionOutcome extract_file_id_diz(Run& run);

}  // namespace dromlex
