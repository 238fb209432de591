#pragma once
// The scratch directory "wrk" of the inbound directory, into which archives
// are unpacked for their File_Id.Diz and for the virus scan. It is one that
// a run made and marked (see FileSystem::claim_scratch_directory): never a
// link, never a directory of the sysop's, never followed out of the inbound
// directory. Whatever empties it runs only once the current directory is
// verified to be that directory; any doubt leaves everything where it is.

#include <optional>
#include <string>

#include "processor/core/run.h"

namespace dromlex {

// The DOS path of the scratch directory: inbound_path + "\WRK" made
// absolute against the current directory; empty when that path cannot be
// resolved.
std::string scratch_directory(Run& run);

// With the inbound directory current: makes the scratch directory (or takes
// the one an earlier run left) and enters it. nullopt when it is current;
// otherwise why not, for the "??" line: what is in the way (" (a file of
// that name is in the way)"), or empty when it could not be made or
// entered. The inbound directory is current then.
std::optional<std::string> make_and_enter_scratch_directory(Run& run);

// True when the current directory is the scratch directory, exists and is
// one a run made (the current directory's host path is the scratch
// directory's, and that is marked).
bool in_scratch_directory(Run& run);

// Runs "cd wrk" and reports whether the scratch directory is now current.
bool enter_scratch_directory(Run& run);

// Removes from the scratch directory `scratch` (its absolute DOS path, taken
// while it was verified to be current) every entry that the DOS names
// cannot reach: members whose names are no valid 8.3 names, which no
// "del *.*" sees. Left there, they would keep "rd wrk" from removing the
// directory and be unpacked over and scanned again with every later
// archive, so that one infected member would condemn them all. Runs after
// the emptying command; entries DOS sees are left to it.
void remove_hidden_leftovers(Run& run, const std::string& scratch);

// After every outcome of the unpacking and the scan: a scratch directory
// that is still there (its emptying command could not run, as on a disk
// too full for its capture file) is emptied and removed through the file
// seam. Only a verified scratch directory is touched; the inbound directory
// is current afterwards when it was, or when the scratch directory was.
void remove_scratch_directory_left(Run& run);

}  // namespace dromlex
