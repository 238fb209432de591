#pragma once
// Programs in host directories that lie outside the DOS drives: the host
// PATH and the directory of the running program. What a command finds
// there is a host file, looked at through the host alone.

#include <optional>
#include <string>
#include <vector>

namespace dromlex {

// A file that a command name may stand for: NAME.BAT (a batch file), or
// NAME, NAME.COM, NAME.EXE (an executable).
struct CommandFile {
  std::string name;
  bool batch = false;
};

// What was found: the host path, and whether it is a batch file.
struct FoundCommandFile {
  std::string host_path;
  bool batch = false;
};

// The first of `files` present in the host directory `dir`: a batch file
// that is a regular file, or a regular file that may be executed. With
// `any_case`, a name matches every host spelling equal to it without case
// (the exact one first, then the others in byte order), as in a DOS
// directory; without, the spelling given, then in lower and in upper case
// (which spares a scan of a directory as large as /usr/bin).
std::optional<FoundCommandFile> find_command_file(const std::string& dir,
                                                  const std::vector<CommandFile>& files,
                                                  bool any_case);

// True when the host file `path` is a regular file that this process may
// execute.
bool is_host_executable(const std::string& path);

// The whole text of the host file `path`; nullopt when it cannot be read.
std::optional<std::string> read_host_text(const std::string& path);

}  // namespace dromlex
