/*
 * Compares the command line and the bytes of wrk.bbs with exact expected text, running the real
 * code on the fixture's directory tree. The flag diz_found and the File_Id.Diz itself are set up
 * separately, because the code under test treats a set flag without a file as a case of its own.
 * The last test covers the whole import when the list cannot be written.
 */
#include "processor/files/file_base_import.h"

#include <fstream>

#include <gtest/gtest.h>

#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

TEST(ImportCommand, UploaderFollowsTwoBlanksAndNoneAfterIt) {
  Settings settings;
  // By position: the second value is the RemoteAccess area number, the third the uploader, the
  // fourth the area directory. The first does not appear in the command.
  AreaEntry area{"GAMES", "12", "John Doe", "D:\\FILES\\GAMES"};
  settings.uploaded_by_enabled = "Y";
  EXPECT_EQ(import_command(settings, area), "rafile import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe");
  settings.uploaded_by_enabled = "N";
  EXPECT_EQ(import_command(settings, area), "rafile import 12 D:\\FILES\\GAMES\\WRK.BBS ");
}

class ImportListTest : public PipelineStepTest {
 protected:
  std::string written_list() {
    write_import_list(run_, AreaEntry{"UTILS", "2", "", "C:\\FILES\\UTILS"});
    // Binary mode keeps \r\n as it was written, so the tests can tell an ended line from an
    // unended one.
    std::ifstream in(root_ / "FILES" / "UTILS" / "WRK.BBS", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write_diz(const std::string& contents) {
    std::ofstream(root_ / "FILES" / "UTILS" / "FILE_ID.DIZ", std::ios::binary) << contents;
  }
};

TEST_F(ImportListTest, DescriptionLineWithoutFileIdDiz) {
  EXPECT_EQ(written_list(), "TOOL.ZIP A tool\r\n");
}

TEST_F(ImportListTest, FileIdDizItemsJoinedOnOneUnendedLine) {
  // The comma separates items and is dropped: "Great game", "version 2" and "by me" are each
  // followed by one blank.
  write_diz("Great game, version 2\r\nby me\r\n");
  run_.diz_found = true;
  EXPECT_EQ(written_list(), "TOOL.ZIP Great game version 2 by me ");
  EXPECT_FALSE(run_.diz_found);
  EXPECT_FALSE(std::filesystem::exists(root_ / "FILES" / "UTILS" / "FILE_ID.DIZ"));
}

TEST_F(ImportListTest, EmptyOrBlankEndedFileIdDizGivesWhatItHolds) {
  // An empty file still opens, so nothing follows the file name and the TIC's "A tool" is not
  // used.
  write_diz("");
  run_.diz_found = true;
  EXPECT_EQ(written_list(), "TOOL.ZIP ");
  write_diz("one\r\n   ");
  run_.diz_found = true;
  EXPECT_EQ(written_list(), "TOOL.ZIP one ");
}

// A quoted item may run over line ends; a sender's description must not add
// entries (or rewrite other files' descriptions) through them.
TEST_F(ImportListTest, LineBreaksInADescriptionNeverStartAnotherEntry) {
  // Each CR and each LF becomes one blank, so \r\n leaves two blanks and the lone \n leaves one.
  run_.tic.description = "A tool\r\nOTHER.ZIP Hijacked\nEVIL.ZIP";
  EXPECT_EQ(written_list(), "TOOL.ZIP A tool  OTHER.ZIP Hijacked EVIL.ZIP\r\n");
  // The quotes make "x\r\nOTHER.ZIP Hijacked" a single item, so its line break reaches the joined
  // text and has to be replaced there.
  write_diz("Great game,\"x\r\nOTHER.ZIP Hijacked\"\r\nby me\r\n");
  run_.diz_found = true;
  EXPECT_EQ(written_list(), "TOOL.ZIP Great game x  OTHER.ZIP Hijacked by me ");
}

TEST_F(ImportListTest, FileIdDizThatCannotBeOpenedGivesTheDescription) {
  // The flag is set but no file is written, which makes the open fail.
  run_.diz_found = true;
  EXPECT_EQ(written_list(), "TOOL.ZIP A tool\r\n");
  EXPECT_FALSE(run_.diz_found);
}

TEST_F(ImportListTest, UnwritableListImportsNothingAndSaysSo) {
  // A directory with the list's name makes opening it for writing fail.
  std::filesystem::create_directory(root_ / "FILES" / "UTILS" / "WRK.BBS");  // in the way
  EXPECT_FALSE(import_into_file_base(run_, AreaEntry{"UTILS", "2", "", "C:\\FILES\\UTILS"}));
  EXPECT_EQ(run_.fs.current_directory(), "C:\\BBS");
  TextReader log = TextReader::open(run_.fs, "C:\\BBS\\RUN.LOG");
  EXPECT_EQ(log.read_item(),
            "12:00:00  ?? Could not write C:\\FILES\\UTILS\\wrk.bbs; TOOL.ZIP was not imported to your "
            "RemoteAccess filebase.");
  // Nothing after the first entry: the import itself was neither logged nor reported as failed.
  EXPECT_TRUE(log.at_end());
}

}  // namespace
}  // namespace dromlex
