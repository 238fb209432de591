#pragma once
// The unpacker adapters: PKUNZIP, PKUNPAK, ARJ and LHA on unzip, arc, arj and
// lhasa.
//
//   PKUNZIP archive [dir]          PKUNPAK archive [dir]
//   ARJ e archive [dir]            LHA e [/switches] archive [dir]
//
// The archive is a DOS path (a missing extension tried with the program's
// own: .ZIP, .ARC, .ARJ, .LZH); the target is the DOS directory `dir`, else
// the current directory. Switches are accepted and ignored; ARJ and LHA take
// E or X as their command, both extracting without paths. Every member lands
// flat in the target, and only regular files are left there (see
// extraction_guard.h). The errorlevel is the tool's (1 when the tool
// succeeded but members had to be dropped; 2 for an exit status of its own
// above 128), 2 for a command line the adapter cannot use, an archive or
// target that does not exist.
//
// The unpacking keeps to common/unpack_limits.h. A tool that passes a
// limit is stopped, and nothing it wrote is kept: the errorlevel is
// kUnpackerNoRoom when the target's disk is full (or would be left with
// less than it must keep), kUnpackerStopped when the contents pass their
// bound or the tool its time limit. A tool killed by a signal of someone
// else's leaves nothing either, with 128 + the signal.

#include "dos/programs/adapters.h"

namespace dromlex {

enum class Unpacker { pkunzip, pkunpak, arj, lha };

AdapterResult run_unpacker(Unpacker unpacker, AdapterCall& call);

}  // namespace dromlex
