/*
 * Runs list_files_to_scan on a temporary tree with regular files, two symbolic links and a FIFO,
 * then on a single file, a missing path and the FIFO itself.
 */
#include "dos/programs/scan_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

TEST(ScanFiles, EveryRegularFileBelowNeverThroughALink) {
  TempDir tmp;
  tmp.write("wrk/B.TXT", "b");
  tmp.write("wrk/A/DEEP/C.TXT", "c");
  tmp.write("outside/SECRET", "s");
  symlink(tmp.file("outside").c_str(), tmp.file("wrk/LINKDIR").c_str());
  symlink(tmp.file("outside/SECRET").c_str(), tmp.file("wrk/LINK.TXT").c_str());
  mkfifo(tmp.file("wrk/FIFO").c_str(), 0600);
  std::vector<std::string> files;
  std::string why;
  ASSERT_TRUE(list_files_to_scan(tmp.file("wrk"), files, why)) << why;
  // Sorted order puts "wrk/A/..." before "wrk/B.TXT".
  EXPECT_EQ(files, (std::vector<std::string>{tmp.file("wrk/A/DEEP/C.TXT"), tmp.file("wrk/B.TXT")}));

  // `files` still holds two paths here, so a result of one also shows that the list is cleared.
  ASSERT_TRUE(list_files_to_scan(tmp.file("wrk/B.TXT"), files, why));
  EXPECT_EQ(files, std::vector<std::string>{tmp.file("wrk/B.TXT")});
  EXPECT_FALSE(list_files_to_scan(tmp.file("nowhere"), files, why));
  EXPECT_NE(why.find("nowhere"), std::string::npos);
  EXPECT_FALSE(list_files_to_scan(tmp.file("wrk/FIFO"), files, why));
}

}  // namespace
}  // namespace dromlex
