#pragma once
// run_command: hands one command line to the DOS command interpreter and
// waits until it has finished. As under DOS, no exit status comes back; the
// steps learn what happened through files.

#include <string>
#include <string_view>

namespace dromlex {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs `line` (built-in command, batch file or outside program, with its
  // redirections and pipes), sharing the current drive and directory with
  // the caller. An empty line starts an interactive interpreter until EXIT.
  // Returns false only when the interpreter itself could not run the line:
  // a redirection target that cannot be created, or an outside program that
  // was found but could not be started. A command that is not found prints
  // "Bad command or file name" and returns true, as under DOS.
  virtual bool run_command(std::string_view line) = 0;

  // Why the last run_command returned false, as the interpreter said it on
  // the screen ("File creation error"); empty after a line it could run.
  virtual std::string failure() const { return {}; }

  // Exit code of the last outside program that ran (0 before any); batch
  // files test it with IF ERRORLEVEL.
  virtual int errorlevel() const = 0;
};

}  // namespace dromlex
