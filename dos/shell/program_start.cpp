#include "dos/shell/program_start.h"

#include "dos/programs/host_process.h"

namespace dromlex {

ProgramRun start_host_program(const std::string& host_path, const std::vector<std::string>& args,
                              const std::string& cwd, CommandInput& input, CommandOutput& output,
                              Console& console) {
  HostCommand command;
  command.argv.push_back(host_path);
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.cwd = cwd;
  command.stdin_fd = input.fd();
  std::string captured;
  bool terminal = console.programs_use_terminal() && (output.is_console() || input.is_terminal());
  if (!output.is_console()) {
    // ">" and "|" carry standard output only, as under DOS: messages go to
    // the program's own standard error (the terminal, or what cron or the
    // mailer collects).
    command.stdout_fd = output.fd();
  } else if (!console.programs_use_terminal()) {
    command.capture = &captured;
  }
  if (terminal) console.hand_terminal_to_program();
  HostResult result = run_host_command(command);
  if (terminal) console.take_terminal_back();
  if (!captured.empty()) output.write_program_text(captured);
  return {result.started, result.exit_code};
}

}  // namespace dromlex
