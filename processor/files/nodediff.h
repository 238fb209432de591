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
  // Not unpacked for a reason that may pass (the NodeDiff directory's disk
  // is full, the unpacker was killed): archive and TIC stay in the inbound
  // directory, said in an always entry; the loop goes on with the next TIC.
  kept_in_inbound,
};

// Runs after the detail block, with the inbound directory current.
NodeDiffOutcome handle_nodediff(Run& run);

}  // namespace dromlex
