#pragma once
// Test support for the adapters: a small board on drive C below a temporary
// directory, running the real archivers to build fixtures, the hostile
// archive writer in testdata/, and a look at what a directory holds.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir_file_system.h"
#include "dos/programs/adapters.h"
#include "dos/fs/dos_file_system.h"
#include "dos/programs/host_process.h"

namespace dromlex {

// Runs a host program for a fixture; the test fails when it does not exit 0.
inline void run_fixture_tool(const std::vector<std::string>& argv, const std::string& cwd) {
  std::string output;
  HostCommand command;
  command.argv = argv;
  command.cwd = cwd;
  command.capture = &output;
  command.time_limit = std::chrono::seconds(30);
  HostResult result = run_host_command(command);
  ASSERT_TRUE(result.started && result.exit_code == 0) << argv[0] << ": " << output;
}

// testdata/make_archive.py FORMAT OUT MEMBER...: members "NAME=TEXT" or
// "NAME@LINKTARGET", names written as given.
inline void write_hostile_archive(const std::string& format, const std::string& out,
                                  const std::vector<std::string>& members) {
  std::vector<std::string> argv = {"python3",
                                   std::string(DROMLEX_SOURCE_DIR) + "/dos/programs/testdata/make_archive.py",
                                   format, out};
  argv.insert(argv.end(), members.begin(), members.end());
  run_fixture_tool(argv, "");
}

// Each entry of `dir` (not below it) with its kind: "file", "dir", "link", "other".
inline std::map<std::string, std::string> entries_of(const std::string& dir) {
  std::map<std::string, std::string> kinds;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    struct stat st;
    std::string path = entry.path().string();
    if (lstat(path.c_str(), &st) != 0) continue;
    kinds[entry.path().filename().string()] = S_ISREG(st.st_mode)   ? "file"
                                              : S_ISDIR(st.st_mode) ? "dir"
                                              : S_ISLNK(st.st_mode) ? "link"
                                                                    : "other";
  }
  return kinds;
}

// Drive C is "c" below a temporary directory, with C:\IN (archives),
// C:\IN\WRK (the current directory, where unpacking goes by default),
// C:\NODEDIFF and C:\SCAN; "outside" lies next to the drive, off every path.
class AdapterBoard : public testing::Test {
 protected:
  AdapterBoard() {
    for (const char* dir : {"c", "c/IN", "c/IN/WRK", "c/NODEDIFF", "c/SCAN", "outside", "src"}) {
      mkdir(tmp.file(dir).c_str(), 0755);
    }
    tmp.write("outside/secret", "SECRET");
    fs.change_directory("C:\\IN\\WRK");
  }

  // Runs the adapter `name` with `args`; what it printed is in `output`.
  AdapterResult run(const std::string& name, std::vector<std::string> args,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(0)) {
    AdapterCall call{std::move(args), fs, program_dir, "", limit};
    AdapterResult result = run_adapter(name, call);
    output = call.output;
    return result;
  }

  // Points PATH at `dir` alone until the test ends.
  void set_path(const std::string& dir) {
    const char* old = std::getenv("PATH");
    saved_path = old ? old : "";
    path_changed = true;
    setenv("PATH", dir.c_str(), 1);
  }
  ~AdapterBoard() override {
    if (path_changed) setenv("PATH", saved_path.c_str(), 1);
  }

  std::string c(const std::string& rest) const { return tmp.file("c/" + rest); }

  TempDir tmp;
  DosFileSystem fs{"C=" + tmp.file("c")};
  std::string program_dir;
  std::string output;
  std::string saved_path;
  bool path_changed = false;
};

}  // namespace dromlex
