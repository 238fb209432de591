#include "processor/files/area_lookup.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

using AreaLookupTest = PipelineStepTest;

constexpr const char* kSettings =
    "1\r\nDELETE\r\nNONE\r\nN\r\nN\r\nN\r\nN\r\nC:\\ARC\r\nC:\\IN\r\nN\r\n---\r\n";

// However DROMLEX.CFG changes during a run, the next TIC's lookup sees the
// list as the file holds it then.
TEST_F(AreaLookupTest, ChangedAreaListIsSeenByTheNextLookup) {
  const fs::path cfg = root_ / "BBS" / "DROMLEX.CFG";
  ASSERT_EQ(look_up_area(run_)->area_dir, "C:\\FILES\\UTILS");
  // Rewritten in place, the same size.
  std::ofstream(cfg, std::ios::in | std::ios::out) << kSettings << "UTILS\r\n\r\nC:\\FILES\\UTILZ\\\r\n";
  ASSERT_EQ(look_up_area(run_)->area_dir, "C:\\FILES\\UTILZ");
  // Replaced by a new file, as dromcfg saves it.
  std::ofstream(root_ / "BBS" / "NEW.CFG") << kSettings << "GAMES\r\n1\r\nC:\\GAMES\r\n"
                                            << "UTILS\r\n2\r\nC:\\TOOLS\\\r\n";
  fs::rename(root_ / "BBS" / "NEW.CFG", cfg);
  EXPECT_EQ(look_up_area(run_)->area_dir, "C:\\TOOLS");
  EXPECT_EQ(look_up_area(run_)->ra_area_number, "2");
  run_.tic.area = "NOTHERE";
  EXPECT_FALSE(look_up_area(run_));
  // Gone: a run-level failure, not a list kept from before.
  fs::remove(cfg);
  run_.tic.area = "UTILS";
  EXPECT_THROW(look_up_area(run_), DosError);
}

}  // namespace
}  // namespace dromlex
