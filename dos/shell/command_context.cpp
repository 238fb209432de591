/*
 * Writes a command's result lines and its error messages to their separate destinations and checks
 * how many arguments it got.
 */
#include "dos/shell/command_context.h"

namespace dromlex {

void CommandContext::print(std::string_view line) const {
  std::string text(line);
  text += "\r\n";
  output.write(text);
}

void CommandContext::error(std::string_view message) const {
  std::string text(message);
  text += "\r\n";
  console.write(text);
}

bool CommandContext::takes(const std::vector<std::string>& args, std::size_t least,
                           std::size_t most) const {
  if (args.size() < least) {
    error("Required parameter missing");
    return false;
  }
  if (args.size() > most) {
    // args[most] is the first argument too many; it exists because size() is above most.
    error("Too many parameters - " + args[most]);
    return false;
  }
  return true;
}

}  // namespace dromlex
