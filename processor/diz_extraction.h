#pragma once
// File_Id.Diz extraction: an archive ending in ZIP, ARJ, SDN or LZH is
// unpacked into the scratch directory; a File_Id.Diz found there is copied
// into the inbound directory and becomes the file's description.

#include "processor/run.h"

namespace dromlex {

enum class ExtractionOutcome {
  not_scanned,      // nothing unpacked, or unpacked for the description alone: outcome step
  scan,             // unpacked, a scanner is set: the scan follows, scratch directory current
  unpacker_failed,  // the unpacker could not be started: the run ends without summary
  no_scratch,       // the scratch directory could not be made and a scanner is set: halt
};

// Runs after the mode line, with the inbound directory current.
ExtractionOutcome extract_file_id_diz(Run& run);

// The halt for an unusable scratch directory while a scanner is set: screen
// and log say why; nothing is placed unscanned.
Next halt_without_scratch_directory(Run& run);

}  // namespace dromlex
