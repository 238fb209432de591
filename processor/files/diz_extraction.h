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
  // Nothing could be searched or scanned for a reason that may pass: the
  // scratch directory could not be had (something else of its name is in
  // the way, or it cannot be made), its disk is full, or the unpacker was
  // killed. File and TIC stay in the inbound directory, said in an
  // always entry; the loop goes on with the next TIC.
  kept,
};

// Runs after the mode line, with the inbound directory current. Leaves the
// inbound directory current except for `scan`, and the scratch directory
// removed except for `scan` and `scan_not_unpacked`.
ExtractionOutcome extract_file_id_diz(Run& run);

}  // namespace dromlex
