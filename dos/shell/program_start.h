#pragma once
// Starting an outside host program for the interpreter: exec with the
// argument vector (never a host shell), the host directory of the current
// DOS directory as working directory, and the command's streams. Standard
// output goes to the redirection (or pipe) file, standard error then to the
// process's own; without one, both go to the terminal when the console lets
// programs use it (handed over and taken back around the run), else they
// are collected and written through the console. Standard input is the command's input: a file, the
// terminal, or /dev/null.

#include <string>
#include <vector>

#include "dos/shell/command_streams.h"
#include "common/program_output.h"

namespace dromlex {

struct ProgramRun {
  bool started = false;
  int exit_code = 0;
};

ProgramRun start_host_program(const std::string& host_path, const std::vector<std::string>& args,
                              const std::string& cwd, CommandInput& input, CommandOutput& output,
                              Console& console);

}  // namespace dromlex
