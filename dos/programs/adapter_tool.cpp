/*
 * Runs a tool through run_host_command and turns its outcome into an AdapterToolEnd, with a line
 * of explanation where one is needed. The outcomes are tested in a fixed order, and the first that
 * fits decides the message.
 */
#include "dos/programs/adapter_tool.h"

#include <cstring>

#include "dos/programs/host_process.h"

namespace dromlex {
namespace {

std::string seconds_text(std::chrono::milliseconds limit) {
  // The cast drops the fraction: 2500 ms reads "2 seconds", while 400 ms gives 0 and reads "400
  // ms".
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return seconds > 0 ? std::to_string(seconds) + " seconds" : std::to_string(limit.count()) + " ms";
}

}  // namespace

AdapterToolEnd run_adapter_tool(const AdapterTool& tool, std::string& output) {
  HostCommand command;
  command.argv = tool.argv;
  command.cwd = tool.cwd;
  command.capture = &output;
  command.time_limit = tool.time_limit;
  command.file_size_limit = tool.file_size_limit;
  command.keep_running = tool.keep_running;
  // `output` may already hold text, so only growth past this size shows that the tool printed
  // something.
  size_t printed_before = output.size();
  HostResult host = run_host_command(command);
  const std::string& name = tool.argv.empty() ? tool.package : tool.argv[0];
  AdapterToolEnd end{{true, host.exit_code}, host.signal, host.timed_out, host.stopped};
  if (!host.started) {
    output += tool.program_name + ": cannot start " + name + ": " +
              std::strerror(host.errno_value) + " (Debian package " + tool.package + ")\r\n";
    end.result = {false, kToolNotStarted};
    return end;
  }
  // Tested before the signal, since the kill at the limit can show up there too.
  if (host.timed_out) {
    output += tool.program_name + ": " + name + " did not finish within " +
              seconds_text(tool.time_limit) + " and was stopped\r\n";
    // A run cut short must not pass for a success.
    if (end.result.exit_code == 0) end.result.exit_code = 1;
    return end;
  }
  if (host.stopped) return end;
  if (host.signal != 0) {
    output += tool.program_name + ": " + name + " was killed by signal " + std::to_string(host.signal) + " (" +
              strsignal(host.signal) + ")\r\n";
  } else if (host.exit_code != 0 && output.size() == printed_before) {
    output += tool.program_name + ": " + name + " ended with exit code " +
              std::to_string(host.exit_code) + "\r\n";
  }
  return end;
}

}  // namespace dromlex
