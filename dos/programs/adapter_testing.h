#pragma once
// Test support for the adapters: a small board on drive C below a temporary
// directory, and the real archivers run to build fixtures (archives with
// hostile members come from the kit's archive writer).

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/programs/adapters.h"
#include "dos/fs/dos_file_system.h"
#include "dos/programs/host_process.h"
#include "tests/kit/archive_writer.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

using testing::Member;
using testing::StoredFormat;
using testing::write_stored_archive;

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

// Drive C is "c" below a temporary directory, with C:\IN (archives),
// C:\IN\WRK (the current directory, where unpacking goes by default),
// C:\NODEDIFF and C:\SCAN; "outside" lies next to the drive, off every path.
class AdapterBoard : public ::testing::Test {
 protected:
  AdapterBoard() {
    for (const char* dir : {"c/IN/WRK", "c/NODEDIFF", "c/SCAN", "outside", "src"}) tmp.make_dirs(dir);
    tmp.write("outside/secret", "SECRET");
    fs.change_directory("C:\\IN\\WRK");
  }

  // Runs the adapter `name` with `args`; what it printed is in `output`.
  AdapterResult run(const std::string& name, std::vector<std::string> args,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(0)) {
    AdapterCall call{std::move(args), fs, program_dir, "", limit, scan_engine};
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
  ScanEngine* scan_engine = nullptr;  // the scanners' engine; null: one of their own per call
  std::string output;
  std::string saved_path;
  bool path_changed = false;
};

}  // namespace dromlex
