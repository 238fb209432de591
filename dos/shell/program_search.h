#pragma once
// Where an outside command comes from. A command name, with or without a
// directory and with or without .EXE, .COM or .BAT, resolves in this order,
// directory by directory: a batch file NAME.BAT, then a host executable
// NAME, NAME.COM or NAME.EXE (a typed NAME.EXE also finds the host program
// NAME). The directories are the one the command names (a DOS path), or for
// a bare name the current directory, then each host PATH directory, then the
// directory of the running program. In the DOS directories names are
// matched without case; in PATH directories the spelling as typed, in lower
// case and in upper case is tried, which spares a directory scan of
// /usr/bin for every command. Last come the built-in adapters (PKUNZIP,
// PKUNPAK, ARJ, LHA, TBSCAN, F-PROT).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "dos/fs/dos_file_system.h"

namespace dromlex {

struct ProgramLocation {
  enum class Kind { batch, host, adapter };
  Kind kind = Kind::host;
  std::string host_path;  // the batch file or the executable; empty for an adapter
  std::string name;       // upper case without extension: "PKUNZIP"
  std::string named_dir;  // host directory the command named; empty for a bare name
};

// What the host PATH directories and the running program's directory hold
// for a bare command name, remembered for the life of one interpreter, as
// shells hash commands: they hold installed programs, and looking a name up
// there costs a dozen stat calls per directory. The DOS directories (the
// current one, a named one) are looked at afresh for every command.
class InstalledProgramCache {
 public:
  // The remembered result for `name` under `path_list`, if any.
  const std::optional<ProgramLocation>* find(const std::string& name, std::string_view path_list) const;
  void remember(const std::string& name, std::string_view path_list, std::optional<ProgramLocation> found);

 private:
  std::string path_list_;
  std::map<std::string, std::optional<ProgramLocation>> found_;
};

// nullopt when the command is nowhere. `host_path_list` is the host PATH
// (":" between directories). `cache` (may be null) remembers what the PATH
// directories and the program directory hold. Throws
// DosError(kInvalidDrive) for a name on a drive that is not mapped.
std::optional<ProgramLocation> find_program(const DosFileSystem& fs, std::string_view typed,
                                            const std::string& program_dir,
                                            std::string_view host_path_list,
                                            InstalledProgramCache* cache = nullptr);

// The upper-case name of a command without directory and extension:
// "C:\TBAV\tbscan.exe" gives "TBSCAN".
std::string program_name(std::string_view typed);

}  // namespace dromlex
