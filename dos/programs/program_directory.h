#pragma once
// Where the running program lies on the host: the programs look for their
// companions (rafile, dromcfg) and for in-process programs there.

#include <string>

namespace dromlex {

// The host directory that holds the running program ("/" for a program in
// the root); "." when the system does not tell.
std::string program_directory();

}  // namespace dromlex
