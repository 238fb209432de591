#pragma once
// The contract between the command interpreter and our own programs that it
// runs in process instead of starting them (rafile beside dromlex).

#include <functional>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace dromlex {

// What an in-process program gets: the DOS arguments as split from the
// command line (argv[0] is the name as typed), the shared file system (the
// current directory is the one the command runs in), its input text (a
// redirection or pipe; empty when the input is the terminal) and the text it
// writes to standard output and standard error. Returns the exit code, which
// becomes the errorlevel. The current drive and directories are put back
// afterwards, as a child process could not have changed them.
struct InProcessCall {
  std::vector<std::string> args;
  FileSystem& fs;
  std::string input;
  std::string output;
  std::string error_output;
};
using InProcessProgram = std::function<int(InProcessCall& call)>;

}  // namespace dromlex
