/*
 * Recognises a help or version request in the first argument only, builds the version line, and
 * writes text to standard output with an exit status that reports failure.
 */
#include "common/program_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef DROMLEX_VERSION
#error "DROMLEX_VERSION is set by the build"
#endif

namespace dromlex {

InfoRequest info_request(int argc, const char* const* argv) {
  if (argc < 2) return InfoRequest::none;
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") return InfoRequest::help;
  if (argument == "--version") return InfoRequest::version;
  return InfoRequest::none;
}

std::string version_text(const std::string& program) {
  return program + " " + DROMLEX_VERSION + "\n";
}

int write_standard_output(std::string_view program, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Output is buffered, so a full disk may show only at the flush; success therefore needs both
  // results. Clearing errno first keeps an old error out of the message.
  if (std::fflush(stdout) == 0 && written) return 0;
  const int err = errno;
  std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(program.size()), program.data(),
               err ? std::strerror(err) : "the output could not be written");
  std::clearerr(stdout);
  return 1;
}

}  // namespace dromlex
