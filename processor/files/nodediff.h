#pragma once
// NodeDiff archives: the weekly nodelist changes, unpacked into nodediff_dir
// with the chosen unpacker, then deleted with their TIC or placed like any
// other file.

#include "processor/core/run.h"

namespace dromlex {

enum class NodeDiffOutcome {
  not_unpacked,  // no NodeDiff to unpack: mode line, then File_Id.Diz extraction
  kept,          // unpacked and kept: outcome step and placement, no extraction or scan
  deleted,       // unpacked, archive and TIC deleted: the TIC list is rebuilt
  failed,        // the unpacker could not be started: the run ends without summary
};

// Runs after the detail block, with the inbound directory current.
NodeDiffOutcome handle_nodediff(Run& run);

}  // namespace dromlex
