#pragma once
// The scratch directory "wrk" of the inbound directory, into which archives
// are unpacked for their File_Id.Diz and for the virus scan. Whatever empties
// it runs only once the current directory is verified to be that directory;
// any doubt leaves everything where it is.

#include <optional>
#include <string>

#include "processor/core/run.h"

namespace dromlex {

// The DOS path of the scratch directory: inbound_path + "\WRK" made
// absolute against the current directory; empty when that path cannot be
// resolved.
std::string scratch_directory(Run& run);

// True when the current directory is the scratch directory and exists (the
// current directory's host path is the scratch directory's).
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

}  // namespace dromlex
