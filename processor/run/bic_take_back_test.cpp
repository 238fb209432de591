/*
 * Checks when a set-aside .BIC gets its .TIC name back, using real files. SetUp swaps the
 * fixture's TIC and file for B1.BIC, each test adds what arrives and runs the take-back, and the
 * outcome is read from the directory and the log.
 */
#include "processor/run/bic_take_back.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "processor/core/late_file_window.h"
#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

class TakeBackTest : public PipelineStepTest {
 protected:
  void SetUp() override {
    PipelineStepTest::SetUp();
    // The taken-back line is a level two entry, which the first test looks for.
    run_.settings.log_level = "2";
    fs::remove(root_ / "IN" / "T1.TIC");
    fs::remove(root_ / "IN" / "TOOL.ZIP");
    // Set aside for a file that was not there.
    std::ofstream(root_ / "IN" / "B1.BIC") << "Area UTILS\nFile late.zip\nDesc d\n";
  }
  // Written after SetUp made the .BIC, so its change time is not before the .BIC's, as the
  // take-back requires.
  void file_arrives() { std::ofstream(root_ / "IN" / "late.zip") << "late"; }
  std::string log() const {
    std::ifstream in(root_ / "BBS" / "RUN.LOG", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(TakeBackTest, ABicWhoseFileHasArrivedIsTakenBack) {
  file_arrives();
  take_back_arrived_tics(run_);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "B1.TIC"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "B1.BIC"));
  // Names are logged in list form, the base padded to eight: "B1" and six blanks.
  EXPECT_NE(log().find("  !! late.zip has arrived: B1      .BIC is taken back as B1      .TIC.\r\n"),
            std::string::npos)
      << log();
}

TEST_F(TakeBackTest, ABicStaysWhileItsFileIsMissingOrAfterTheWindow) {
  take_back_arrived_tics(run_);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "B1.BIC"));

  file_arrives();
  // The file is there now, so the later clock is what keeps the .BIC.
  AfterLateFileWindowClock later;
  dromlex::Run late_run(fs_, shell_, screen_, later);
  late_run.log_file = run_.log_file;
  late_run.settings = run_.settings;
  take_back_arrived_tics(late_run);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "B1.BIC"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "B1.TIC"));
  EXPECT_EQ(log(), "");
}

// B1.TIC already holds the name, so the .BIC must stay and the newer TIC must keep its text.
TEST_F(TakeBackTest, ANewTicOfTheSameNameKeepsTheBicAsItIs) {
  file_arrives();
  std::ofstream(root_ / "IN" / "B1.TIC") << "Area UTILS\nFile other.zip\n";
  take_back_arrived_tics(run_);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "B1.BIC"));
  std::ifstream tic(root_ / "IN" / "B1.TIC");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(tic), std::istreambuf_iterator<char>()),
            "Area UTILS\nFile other.zip\n");
}

}  // namespace
}  // namespace dromlex
