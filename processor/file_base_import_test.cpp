/*
 * Checks the exact import command: one blank always follows WRK.BBS, and an enabled uploader adds
 * a second blank and /U with the name, its inner blank unquoted.
 */
#include "processor/file_base_import.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(ImportCommand, UploaderFollowsTwoBlanksAndNoneAfterIt) {
  Settings settings;
  AreaEntry area{"GAMES", "12", "John Doe", "D:\\FILES\\GAMES"};
  settings.uploaded_by_enabled = "Y";
  EXPECT_EQ(import_command(settings, area), "rafile import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe");
  settings.uploaded_by_enabled = "N";
  EXPECT_EQ(import_command(settings, area), "rafile import 12 D:\\FILES\\GAMES\\WRK.BBS ");
}

}  // namespace
}  // namespace dromlex
