#pragma once
// A fixture for the processor's step tests: one TIC on a board of drive C
// in a temporary directory, run in process with the real interpreter:
// C:\BBS (start directory, DROMLEX.CFG in DELETE mode), C:\IN with TOOL.ZIP
// and its TIC T1.TIC, and the area UTILS (C:\FILES\UTILS\, no file-base
// number). The inbound directory is current. The board goes with the test.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "dos/fs/dos_file_system.h"
#include "dos/shell/command_interpreter.h"
#include "processor/files/announced_file_watch.h"
#include "processor/core/run.h"
#include "processor/core/test_doubles.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

class PipelineStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"BBS", "IN", "FILES/UTILS"}) std::filesystem::create_directories(root_ / dir);
    std::ofstream(root_ / "IN" / "TOOL.ZIP") << "tool";
    std::ofstream(root_ / "BBS" / "DROMLEX.CFG")
        << "1\r\nDELETE\r\nNONE\r\nN\r\nN\r\nN\r\nN\r\nC:\\ARC\r\nC:\\IN\r\nN\r\n---\r\n"
           "UTILS\r\n\r\nC:\\FILES\\UTILS\\\r\n";
    fs_.set_current_from_host((root_ / "BBS").string());
    run_.start_dir = "C:\\BBS";
    run_.log_file = "C:\\BBS\\RUN.LOG";
    run_.settings = read_settings(fs_);
    run_.tic = {"T1      .TIC", "UTILS", "TOOL.ZIP", "A tool", "", "2:2/0", 0};
    std::ofstream(root_ / "IN" / "T1.TIC") << "Area UTILS\r\n";
    fs_.change_directory("C:\\IN");
    remember_announced_file(run_);  // as the size step does
  }

  std::string row_text(int row, int col, int count) const { return screen_.text(row, col, count); }

  TempDir dir_;  // the board, removed with the fixture
  std::filesystem::path root_ = dir_.path();
  DosFileSystem fs_{"C=" + dir_.path()};
  SilentConsole console_;
  CommandInterpreter shell_{fs_, console_, ""};
  Screen screen_;
  FixedClock clock_{12, 0, 0};
  dromlex::Run run_{fs_, shell_, screen_, clock_};
};

}  // namespace dromlex
