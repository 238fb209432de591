#pragma once
// Test support for rafile: a temporary board with drive C at its root, the
// start directory C:\BBS (where FILEBASE.DB lies) and the area directory
// C:\FILES\GAMES, and rafile run in process on command lines split at blanks.

#include <sstream>
#include <string>
#include <vector>

#include "dos/fs/dos_file_system.h"
#include "filebase/rafile_command.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

struct RafileResult {
  int status = 0;
  std::string output;
  std::string error_output;
};

class RafileBoard {
 public:
  RafileBoard() : fs_("C=" + dir_.path()) {
    for (const char* dir : {"BBS", "FILES/GAMES", "FILES/UTILS"}) dir_.make_dirs(dir);
    fs_.set_current_from_host(dir_.file("BBS"));
  }

  RafileResult run(const std::string& command_line, RafileOptions options = {}) {
    return run_on(fs_, command_line, options);
  }
  // The same through `fs` (a double wrapping fs()).
  RafileResult run_on(FileSystem& fs, const std::string& command_line, RafileOptions options = {}) {
    InProcessCall call{split(command_line), fs, {}, {}, {}};
    RafileResult result;
    result.status = run_rafile(call, open_, options);
    result.output = call.output;
    result.error_output = call.error_output;
    return result;
  }

  // Writes the board file `relative` (host path below the root), dated `date`.
  void write(const std::string& relative, const std::string& bytes, std::time_t date = 1600000000) {
    dir_.write(relative, bytes);
    dir_.set_date(relative, date);
  }
  bool exists(const std::string& relative) const { return dir_.exists(relative); }
  DosFileSystem& fs() { return fs_; }
  std::string host(const std::string& relative) const { return dir_.file(relative); }
  std::string base_path() const { return dir_.file("BBS/FILEBASE.DB"); }
  std::string list() { return run("rafile list").output; }

  static std::vector<std::string> split(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    return args;
  }

 private:
  TempDir dir_;
  DosFileSystem fs_;
  OpenFileBase open_;
};

}  // namespace dromlex
