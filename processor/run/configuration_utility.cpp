#include "processor/run/configuration_utility.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "processor/run/completion.h"

namespace dromlex {

int start_configuration_utility(const std::string& program_dir, std::ostream& errors) {
  const std::string path = program_dir + "/dromcfg";
  if (access(path.c_str(), X_OK) != 0) {
    errors << "dromlex: the configuration utility dromcfg was not found beside dromlex in "
           << program_dir << ".\n";
    return kExitUsageOrConfiguration;
  }
  char* const argv[] = {const_cast<char*>("dromcfg"), nullptr};
  execv(path.c_str(), argv);
  errors << "dromlex: dromcfg could not be started: " << std::strerror(errno) << ".\n";
  return kExitUsageOrConfiguration;
}

}  // namespace dromlex
