#pragma once
// What a built-in command works with: the shared file system (the one file
// seam every command reaches files through), its standard input and output,
// and the console for its error messages, which go to the screen and never
// into a redirection file.

#include <string>
#include <string_view>
#include <vector>

#include "dos/shell/command_streams.h"
#include "dos/shell/dir_listing.h"
#include "common/file_system.h"
#include "common/program_output.h"

namespace dromlex {

struct CommandContext {
  FileSystem& fs;
  CommandInput& input;
  CommandOutput& output;
  Console& console;
  ListingStyle listing_style = ListingStyle::dos6;

  // `line` and CR LF on the output.
  void print(std::string_view line) const;
  // `message` and CR LF on the console.
  void error(std::string_view message) const;
  // True when `args` holds `least` to `most` arguments; otherwise false
  // after "Required parameter missing" or "Too many parameters - X".
  bool takes(const std::vector<std::string>& args, std::size_t least, std::size_t most) const;
};

// A built-in command that works on its split arguments.
using FileCommand = void (*)(CommandContext& context, const std::vector<std::string>& args);

}  // namespace dromlex
