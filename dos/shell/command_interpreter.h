#pragma once
// The embedded DOS command interpreter: one command line at a time,
// synchronously, in process, sharing the current drive and directory (the
// file seam) with the program that runs it. Every built-in command reaches
// files through that one seam.
//
// Understands ">file", ">>file", "<file" and pipes ("a | b" runs a, then b
// with a's output as its input, through a temporary file); the built-in
// commands CD/CHDIR (also "cd.." and "cd\"), a bare drive "D:", DIR,
// REN/RENAME, COPY, DEL/ERASE, MD/MKDIR, RD/RMDIR, ECHO, TYPE, REM, EXIT;
// batch files with "@", ECHO OFF, labels, GOTO and IF [NOT] ERRORLEVEL n;
// and outside programs, resolved as program_search.h says. Messages are
// MS-DOS's.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_runner.h"
#include "common/file_system.h"
#include "common/in_process_program.h"
#include "dos/shell/command_streams.h"
#include "dos/shell/dir_listing.h"
#include "common/program_output.h"
#include "dos/shell/program_search.h"

namespace dromlex {

class ScanEngine;

// What the interpreter takes from the program's environment: main reads it
// and hands it down.
struct ShellSettings {
  std::string program_dir;  // host directory of the running program
  std::string host_path;    // the host PATH; empty: no PATH directories
  ListingStyle listing_style = ListingStyle::dos6;
  std::string temp_dir = "/tmp";  // where a pipe's temporary file goes

  // From the program's directory and the environment's PATH, DOS_VERSION
  // and TMPDIR (each may be null).
  static ShellSettings of(std::string program_dir, const char* path, const char* dos_version,
                          const char* temp_dir);
};

class CommandInterpreter : public CommandRunner {
 public:
  // Every file contact goes through `fs`, and in-process programs get it
  // too. `console` receives what is not redirected.
  CommandInterpreter(FileSystem& fs, Console& console, ShellSettings settings);
  // With no PATH directories: only the program directory and the adapters
  // besides the DOS ones.
  CommandInterpreter(FileSystem& fs, Console& console, std::string program_dir)
      : CommandInterpreter(fs, console, ShellSettings::of(std::move(program_dir), nullptr, nullptr, nullptr)) {}

  // Runs our own program `name` (upper case, no extension) in process when
  // the search resolves it to `host_path`, with exactly the effect of
  // starting that file. A program of that name elsewhere (a sysop's own, on
  // the PATH) is still started as a host program.
  void register_in_process(const std::string& name, const std::string& host_path,
                           InProcessProgram program);

  // The built-in scanners scan through `engine` (owned by the caller, alive
  // as long as this interpreter) instead of a fresh engine for every call,
  // so that a database is loaded once for the program's whole run.
  void use_scan_engine(ScanEngine& engine) { scan_engine_ = &engine; }

  // CommandRunner
  bool run_command(std::string_view line) override;
  int errorlevel() const override { return errorlevel_; }

  // The interactive interpreter: the prompt ("C:\BBS>"), one line after the
  // other from standard input, until EXIT or the end of the input. When the
  // console lets programs use the terminal, the interpreter is such a
  // program: the terminal is handed over for the whole session, and what it
  // prints goes straight to standard output.
  void run_interactive();

  // Set by EXIT (which also ends a running batch file); the interactive
  // loop and doscmd read it.
  bool exit_requested() const { return exit_requested_; }

 private:
  struct RunningBatch;
  bool run_line(std::string_view line, CommandInput& input, CommandOutput& output);
  bool run_stage(std::string_view stage, CommandInput& input, CommandOutput& output);
  bool run_statement(std::string_view command, CommandInput& input, CommandOutput& output);
  bool run_shell_command(const std::string& name, std::string_view tail, CommandInput& input,
                         CommandOutput& output, bool& handled);
  bool run_outside(const std::string& word, std::string_view tail, CommandInput& input,
                   CommandOutput& output);
  bool run_batch(const ProgramLocation& found, std::vector<std::string> params,
                 CommandInput& input, CommandOutput& output);
  // The batch file's text, or nullopt when it cannot be read.
  std::optional<std::string> batch_text(const ProgramLocation& found);
  int run_in_process(const InProcessProgram& program, std::vector<std::string> args,
                     CommandInput& input, CommandOutput& output);
  const InProcessProgram* in_process_program(const std::string& name,
                                             const std::string& host_path) const;
  CommandInput default_input() const;
  std::string prompt() const;

  void read_lines_until_exit();

  FileSystem& fs_;
  Console* console_;  // the interactive session swaps in the terminal itself
  ShellSettings settings_;
  ProgramSearch search_;
  struct Registered {
    std::string host_path;  // canonical
    InProcessProgram program;
  };
  std::map<std::string, Registered> in_process_;
  InstalledProgramCache installed_programs_;
  ScanEngine* scan_engine_ = nullptr;
  int errorlevel_ = 0;
  bool exit_requested_ = false;
  bool echo_on_ = true;
  RunningBatch* batch_ = nullptr;  // the batch file being run, for GOTO and chaining
};

}  // namespace dromlex
