#pragma once
// Where an outside command comes from. A command name, with or without a
// directory and with or without .EXE, .COM or .BAT, resolves in this order,
// directory by directory: a batch file NAME.BAT, then an executable NAME,
// NAME.COM or NAME.EXE (a typed NAME.EXE also finds the host program NAME).
// The directories are the one the command names (a DOS path); or, for a
// bare name, the current directory, then the running program's directory
// for our own programs (rafile beside dromlex: only a file of that name in
// the current directory, as DOS searched it, comes first), then each host
// PATH directory, then the running program's directory for everything
// else. In the DOS directories names are matched without case, through the
// file seam; in PATH directories the spelling as typed, in lower case and
// in upper case is tried, which spares a directory scan of /usr/bin for
// every command. Last come the built-in adapters (PKUNZIP, PKUNPAK, ARJ,
// LHA, TBSCAN, F-PROT).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

struct ProgramLocation {
  enum class Kind { batch, host, adapter };
  Kind kind = Kind::host;
  // The executable or batch file on the host; empty for an adapter and for
  // a batch file in a DOS directory, which `dos_path` names instead.
  std::string host_path;
  std::string dos_path;
  std::string name;       // upper case without extension: "PKUNZIP"
  std::string named_dir;  // host directory the command named; empty for a bare name
};

// Where the installed programs are looked for.
struct ProgramSearch {
  std::string program_dir;  // host directory of the running program
  std::string host_path;    // the host PATH (":" between directories)
  // Our own programs (upper case, "RAFILE"): looked for in program_dir
  // before the PATH.
  std::set<std::string> own_programs;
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

// nullopt when the command is nowhere. `cache` (may be null) remembers what
// the PATH directories and the program directory hold. Throws
// DosError(kInvalidDrive) for a name on a drive that is not mapped.
std::optional<ProgramLocation> find_program(FileSystem& fs, std::string_view typed,
                                            const ProgramSearch& search,
                                            InstalledProgramCache* cache = nullptr);

// The upper-case name of a command without directory and extension:
// "C:\TBAV\tbscan.exe" gives "TBSCAN".
std::string program_name(std::string_view typed);

}  // namespace dromlex
