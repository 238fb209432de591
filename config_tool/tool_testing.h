#pragma once
// Test support for dromcfg's screens: a Tool over a temporary directory, an
// in-memory screen that counts beeps, a keyboard that keeps a copy of the
// screen at every wait, and a command interpreter that records its lines.

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <utility>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/board_lock.h"
#include "common/dos_error.h"
#include "tests/kit/temp_dir_file_system.h"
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

// A row of an expected screen from column 1: its characters, and the
// foreground of each cell as a hex digit (see foregrounds()).
struct ExpectedRow {
  int row;
  std::string text;
  std::string colours = "";
};

// Compares every cell of `shown` with `rows`, each padded to 80 columns
// with blanks in the foreground `blank_colour`; rows not listed are blank.
inline void expect_screen(const Screen& shown, const std::vector<ExpectedRow>& rows, char blank_colour) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text(Screen::kCols, ' ');
    std::string colours(Screen::kCols, blank_colour);
    for (const ExpectedRow& expected : rows) {
      if (expected.row != row) continue;
      text.replace(0, expected.text.size(), expected.text);
      colours.replace(0, expected.colours.size(), expected.colours);
    }
    EXPECT_EQ(shown.text(row, 1, Screen::kCols), text) << "row " << row;
    EXPECT_EQ(foregrounds(shown, row), colours) << "row " << row;
  }
}

// Runs a screen until it waits for a key that the keyboard's script does
// not have; true when that is how it ended (not a DosError or another
// failure, and not a return).
template <typename Run>
bool runs_out_of_keys(ScriptedKeyboard& keyboard, Run run) {
  try {
    run();
  } catch (const DosError&) {
    return false;
  } catch (const std::runtime_error&) {
    return keyboard.used_up();
  }
  return false;
}

// A lock that another program holds, or that is free.
class FakeLock : public BoardLock {
 public:
  explicit FakeLock(bool busy) : busy_(busy) {}
  bool acquire(std::chrono::milliseconds, const std::function<void()>&) override {
    held = !busy_;
    return held;
  }
  void release() override {
    held = false;
    ++releases;
  }
  bool held = false;
  int releases = 0;

 private:
  bool busy_;
};

// A SnapshotKeyboard that runs `when_used_up` at the wait that finds its
// script used up, before that wait throws: a test looks there at the files
// as a screen has them while it waits, before the screen's way out (which
// the end of the keyboard input takes, as F4 would) tidies them away.
class WatchingKeyboard : public SnapshotKeyboard {
 public:
  using SnapshotKeyboard::SnapshotKeyboard;
  Key wait() override {
    if (used_up() && when_used_up) std::exchange(when_used_up, nullptr)();
    return SnapshotKeyboard::wait();
  }
  std::function<void()> when_used_up;
};

struct TestTool {
  TempDir dir;
  RefusingFileSystem fs{dir};
  RecordingShell shell;
  Screen screen;
  testing::RecordingRenderer beeps{screen};
  WatchingKeyboard keyboard{screen};
  Tool tool{fs, shell, screen, keyboard};
  // The contents of the file `name` at the wait that ran out of keys;
  // empty when it did not exist then.
  std::string read_when_used_up(const std::string& name) { return left_when_used_up.at(name); }
  // Asks for the contents of `names` at that wait.
  void watch(std::initializer_list<const char*> names) {
    std::vector<std::string> wanted(names.begin(), names.end());
    keyboard.when_used_up = [this, wanted] {
      for (const std::string& name : wanted) {
        left_when_used_up[name] = std::filesystem::exists(dir.file(name)) ? dir.read(name) : "";
      }
    };
  }
  std::map<std::string, std::string> left_when_used_up;
};

}  // namespace dromlex
