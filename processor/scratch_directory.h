#pragma once
// The scratch directory "wrk" of the inbound directory, into which archives
// are unpacked for their File_Id.Diz and for the virus scan. Whatever empties
// it runs only once the current directory is verified to be that directory.

#include <string>

#include "processor/run.h"

namespace dromlex {

// The DOS path of the scratch directory: inbound_path + "\wrk", absolute.
std::string scratch_directory(Run& run);

// True when the current directory is the scratch directory.
bool in_scratch_directory(Run& run);

// Runs "cd wrk" and reports whether the scratch directory is now current.
bool enter_scratch_directory(Run& run);

}  // namespace dromlex
