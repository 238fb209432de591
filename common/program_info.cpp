#include "common/program_info.h"

#include <string_view>

#ifndef DROMLEX_VERSION
#error "DROMLEX_VERSION is set by the build"
#endif

namespace dromlex {

InfoRequest info_request(int argc, const char* const* argv) {
  if (argc != 2) return InfoRequest::none;
  const std::string_view argument = argv[1];
  if (argument == "--help") return InfoRequest::help;
  if (argument == "--version") return InfoRequest::version;
  return InfoRequest::none;
}

std::string version_text(const std::string& program) {
  return program + " " + DROMLEX_VERSION + "\n";
}

}  // namespace dromlex
