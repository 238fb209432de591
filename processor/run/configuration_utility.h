#pragma once
// "dromlex setup": the usage screen offers the word as a way to create or
// edit DROMLEX.CFG, so dromlex hands over to the configuration utility.

#include <iosfwd>
#include <string>

namespace dromlex {

// Replaces this process by dromcfg from `program_dir` (the directory that
// holds dromlex), in the same working directory and terminal. Returns only
// when that fails: it then writes a clear message to `errors` and returns
// the exit status 2.
int start_configuration_utility(const std::string& program_dir, std::ostream& errors);

}  // namespace dromlex
