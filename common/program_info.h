#pragma once
// --help and --version: every program answers them before it touches a
// drive, a file or the screen.

#include <string>

namespace dromlex {

enum class InfoRequest { none, help, version };

// What the command line asks for: help or version when its only argument is
// "--help" or "--version" (exactly so), otherwise none.
InfoRequest info_request(int argc, const char* const* argv);

// "PROGRAM VERSION" and a line end, for --version.
std::string version_text(const std::string& program);

}  // namespace dromlex
