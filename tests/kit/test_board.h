#pragma once
// A temporary bulletin-board directory tree for tests that run the real
// programs: drives mapped through DOS_DRIVES into it, files and TICs written
// into it, a program run in it with its exit status and output, and its log
// read back. Everything is removed when the board goes, also when an
// assertion has failed.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings.h"
#include "tests/kit/temp_dir.h"

namespace dromlex::testing {

class TestBoard {
 public:
  // A fresh temporary directory with drive C mapped to its subdirectory "C".
  TestBoard();
  TestBoard(const TestBoard&) = delete;
  TestBoard& operator=(const TestBoard&) = delete;

  // Maps one more drive (letter upper case) to the subdirectory of that name.
  void add_drive(char letter);
  // DOS_DRIVES for the mapped drives.
  std::string dos_drives() const;

  // Host path of `dos_path` ("C:\FD\IN\X.TIC", "D:\"): the drive's host
  // directory and the rest with "\" as "/". Case is kept.
  std::string host(std::string_view dos_path) const;

  // Creates the directory `dos_path` and its parents.
  void make_dirs(std::string_view dos_path) const;
  // Writes `contents` as they are (creating the directories).
  void write_file(std::string_view dos_path, std::string_view contents) const;
  // Writes DOS text lines, each ended by CR LF.
  void write_lines(std::string_view dos_path, const std::vector<std::string>& lines) const;
  bool exists(std::string_view dos_path) const;
  std::string read_file(std::string_view dos_path) const;
  // The file's lines split at CR LF (a last line without one included).
  std::vector<std::string> read_lines(std::string_view dos_path) const;
  // Names in the directory, sorted, as the host holds them.
  std::vector<std::string> list(std::string_view dos_dir) const;

  // Writes DROMLEX.CFG into `dos_dir`: the settings part under the presence
  // conditions, "---" and the entries (with the uploader line when
  // settings.uploaded_by_enabled is "Y").
  void write_config(std::string_view dos_dir, const Settings& settings,
                    const std::vector<AreaEntry>& areas = {}) const;

  struct Result {
    int exit_code = -1;  // 128 + signal when killed
    std::string out;     // standard output
    std::string err;     // standard error
  };
  // The PATH a program run on the board gets: the system's own program
  // directories, where the unpackers and the scanner are installed, and
  // nothing the shell that runs the tests added.
  std::string path() const;

  // Runs build/bin/`program` with `args` in the host directory of `dos_cwd`,
  // DOS_DRIVES set to this board and PATH to path() (unless `env` names
  // others), the rest of the environment inherited and `env` added,
  // standard input from /dev/null; killed after `seconds`.
  Result run(std::string_view program, const std::vector<std::string>& args,
             std::string_view dos_cwd, const std::map<std::string, std::string>& env = {},
             int seconds = 60) const;
  // The same for the program at the host path `binary`.
  Result run_binary(const std::string& binary, const std::vector<std::string>& args,
                    std::string_view dos_cwd, const std::map<std::string, std::string>& env = {},
                    int seconds = 60) const;

  // A program started by start() and not yet waited for: its process (the
  // leader of its own process group) and where its output goes.
  struct Started {
    int pid = -1;
    std::string out_path;
    std::string err_path;
  };
  // Starts build/bin/`program` as run() does, without waiting for it, so
  // that several may run at once.
  Started start(std::string_view program, const std::vector<std::string>& args,
                std::string_view dos_cwd, const std::map<std::string, std::string>& env = {}) const;
  // The same for the program at the host path `binary`.
  Started start_binary(const std::string& binary, const std::vector<std::string>& args,
                       std::string_view dos_cwd, const std::map<std::string, std::string>& env = {}) const;
  // Waits for `started` (its whole process group is killed after
  // `seconds`) and returns what it did.
  Result finish(const Started& started, int seconds = 60) const;

  // Every file on the board's drives whose name ends in ".cap" (any case),
  // as host paths: capture files that a run left behind.
  std::vector<std::string> capture_files() const;

  // The host directory of the board itself (the drives are below it).
  const std::string& root() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::vector<char> drives_;
  mutable int started_ = 0;  // names each started program's output files
};

// Settings for a board whose directories lie on drive C: log level 2, COPY
// mode, no scanner, no NodeDiff, no File_Id.Diz, no utilities, inbound C:\IN.
Settings basic_settings();

}  // namespace dromlex::testing
