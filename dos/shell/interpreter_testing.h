#pragma once
// Test support for the interpreter: a temporary board with drives C and D,
// a console that records what it is given, and an interpreter over them.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir_file_system.h"
#include "dos/shell/command_interpreter.h"

namespace dromlex {

class RecordingConsole : public Console {
 public:
  void write(std::string_view text) override { text_ += text; }
  // What was written since the last call.
  std::string take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

// Host directories c/ (drive C) and d/ (drive D) with C:\BBS, C:\FD\IN and
// D:\FILES\GAMES, and bin/ as the running program's directory.
class Board {
 public:
  Board() {
    for (const char* dir : {"c/BBS", "c/FD/IN", "d/FILES/GAMES", "bin"}) {
      std::filesystem::create_directories(host(dir));
    }
  }
  std::string host(std::string_view relative) const { return temp_.file(relative); }
  std::string drives() const { return "C=" + host("c") + ";D=" + host("d"); }
  // Writes the file, creating its directories.
  void write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
    temp_.write(relative, bytes);
  }
  std::string read(std::string_view relative) const { return temp_.read(relative); }
  bool exists(std::string_view relative) const { return std::filesystem::exists(host(relative)); }
  // An executable host script.
  void script(std::string_view relative, std::string_view body) const {
    write(relative, "#!/bin/sh\n" + std::string(body) + "\n");
    chmod(host(relative).c_str(), 0755);
  }
  // The host names in a directory, sorted.
  std::vector<std::string> names(std::string_view relative) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempDir temp_;
};

class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() { fs.change_directory("C:\\BBS"); }

  bool run(std::string_view line) { return shell.run_command(line); }

  Board board;
  DosFileSystem fs{board.drives()};
  RecordingConsole console;
  CommandInterpreter shell{fs, console, board.host("bin")};
};

}  // namespace dromlex
