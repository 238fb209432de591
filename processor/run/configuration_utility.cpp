/*
 * Hands the process over to the dromcfg that lies beside dromlex, without a search of PATH; either
 * failure gives a message and the usage status.
 */
#include "processor/run/configuration_utility.h"

#include <ostream>

#include "dos/programs/process_handover.h"
#include "processor/run/completion.h"

namespace dromlex {

int start_configuration_utility(const std::string& program_dir, std::ostream& errors) {
  const std::string path = program_dir + "/dromcfg";
  if (!is_startable_program(path)) {
    errors << "dromlex: the configuration utility dromcfg was not found beside dromlex in "
           << program_dir << ".\n";
    return kExitUsageOrConfiguration;
  }
  // A successful replacement does not come back here, so the returned string needs no test.
  const std::string failure = replace_process_with(path, "dromcfg");
  errors << "dromlex: dromcfg could not be started: " << failure << ".\n";
  return kExitUsageOrConfiguration;
}

}  // namespace dromlex
