#pragma once
// Test support for dromcfg's screens: a Tool over a temporary directory, an
// in-memory screen that counts beeps, a keyboard that keeps a copy of the
// screen at every wait, and a command interpreter that records its lines.

#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir_file_system.h"
#include "config_tool/tool.h"
#include "tests/kit/recording_renderer.h"
#include "tests/kit/screen_testing.h"

namespace dromlex {

class RecordingShell : public CommandRunner {
 public:
  bool run_command(std::string_view line) override {
    lines.emplace_back(line);
    return true;
  }
  int errorlevel() const override { return 0; }
  std::vector<std::string> lines;
};

// The 25 rows of a screen as text.
inline std::vector<std::string> rows_of(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(screen.text(row, 1, Screen::kCols));
  return rows;
}

struct TestTool {
  TempDir dir;
  TempDirFileSystem fs{dir};
  RecordingShell shell;
  Screen screen;
  testing::RecordingRenderer beeps{screen};
  SnapshotKeyboard keyboard{screen};
  Tool tool{fs, shell, screen, keyboard};
};

}  // namespace dromlex

namespace dromlex {

// A temporary directory whose file `refused` cannot be created: opening it
// for writing fails with `failure` (read-only file, full disk).
class RefusingFileSystem : public TempDirFileSystem {
 public:
  RefusingFileSystem(const TempDir& dir, std::string refused, const char* failure)
      : TempDirFileSystem(dir), refused_(std::move(refused)), failure_(failure) {}
  std::string path_to_write(std::string_view name) override {
    if (name == refused_) throw DosError(failure_);
    return TempDirFileSystem::path_to_write(name);
  }

 private:
  std::string refused_;
  const char* failure_;
};

}  // namespace dromlex
