#pragma once
// Test support for the interpreter: a temporary board with drives C and D,
// a console that records what it is given, and an interpreter over them.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "dos/fs/dos_file_system.h"
#include "dos/shell/command_interpreter.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

class RecordingConsole : public Console {
 public:
  void write(std::string_view text) override { text_ += text; }
  // What was written since the last call.
  std::string take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

// A temporary board: host directories c/ (drive C) and d/ (drive D) with
// C:\BBS, C:\FD\IN and D:\FILES\GAMES, and bin/ as the running program's
// directory.
class Board : public TempDir {
 public:
  Board() {
    for (const char* dir : {"c/BBS", "c/FD/IN", "d/FILES/GAMES", "bin"}) make_dirs(dir);
  }
  std::string drives() const { return "C=" + file("c") + ";D=" + file("d"); }
};

class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() { fs.change_directory("C:\\BBS"); }

  bool run(std::string_view line) { return shell.run_command(line); }

  Board board;
  DosFileSystem fs{board.drives()};
  RecordingConsole console;
  CommandInterpreter shell{fs, console, board.file("bin")};
};

}  // namespace dromlex
