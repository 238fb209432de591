/*
 * Checks and performs an exec: execv returns only when it fails, so the line after it always
 * reports an error.
 */
#include "dos/programs/process_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dromlex {

bool is_startable_program(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string replace_process_with(const std::string& path, const std::string& name) {
  std::string argv0 = name;
  char* const argv[] = {argv0.data(), nullptr};
  execv(path.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace dromlex
