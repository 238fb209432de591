/*
 * Round-trips files through a TestBoard and pins the exact lines that write_config produces,
 * without starting a program.
 */
#include "tests/kit/test_board.h"

#include <gtest/gtest.h>

namespace dromlex::testing {
namespace {

TEST(TestBoard, WritesFilesOnItsDrivesAndReadsLinesBack) {
  TestBoard board;
  board.add_drive('D');
  // The empty middle entry checks that two CR LF in a row read back as an empty line, and that the
  // final CR LF adds no further one.
  board.write_lines("D:\\FD\\IN\\A.TIC", {"Area X", "", "File Y"});
  EXPECT_EQ(board.read_file("D:\\FD\\IN\\A.TIC"), "Area X\r\n\r\nFile Y\r\n");
  EXPECT_EQ(board.read_lines("D:\\FD\\IN\\A.TIC"), (std::vector<std::string>{"Area X", "", "File Y"}));
  EXPECT_EQ(board.list("D:\\FD\\IN"), std::vector<std::string>{"A.TIC"});
  EXPECT_EQ(board.dos_drives(), "C=" + board.root() + "/C;D=" + board.root() + "/D");
  board.write_file("C:\\X\\dir.cap", "");
  EXPECT_EQ(board.capture_files(), std::vector<std::string>{board.host("C:\\X\\dir.cap")});
}

TEST(TestBoard, WritesTheSettingsPartUnderThePresenceConditions) {
  TestBoard board;
  Settings settings = basic_settings();
  // uploaded_by_enabled is "N", so the uploader "ignored" must not appear and the area takes three
  // lines after "---" instead of four.
  board.write_config("C:\\", settings, {{"UTILS", "3", "ignored", "C:\\FILES\\UTILS"}});
  EXPECT_EQ(board.read_lines("C:\\DROMLEX.CFG"),
            (std::vector<std::string>{"2", "COPY", "NONE", "N", "N", "N", "N", "C:\\ARC", "C:\\IN", "N",
                                      "---", "UTILS", "3", "C:\\FILES\\UTILS"}));
}

}  // namespace
}  // namespace dromlex::testing
