#pragma once
// --help and --version: every program answers them before it touches a
// drive, a file or the screen, as GNU programs do.

#include <string>
#include <string_view>

namespace dromlex {

enum class InfoRequest { none, help, version };

// What the command line asks for: help when its first argument is "-h" or
// "--help", the version when it is "--version" (exactly so; what follows
// does not matter), otherwise none.
InfoRequest info_request(int argc, const char* const* argv);

// "PROGRAM VERSION" and a line end, for --version.
std::string version_text(const std::string& program);

// The exit status of a usage error (an unknown option, a missing or surplus
// argument), in every program.
inline constexpr int kExitUsage = 2;

// Writes `text` to standard output and flushes it: 0 when all of it was
// written, else 1 with "PROGRAM: write error: REASON" on standard error
// (a full disk, a closed pipe), so that a help or listing that went
// nowhere never looks written.
int write_standard_output(std::string_view program, std::string_view text);

}  // namespace dromlex
