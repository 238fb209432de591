#include "dos/fs/host_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_error.h"
#include "tests/kit/temp_dir_file_system.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

TEST(HostFile, FailuresCarryTheDosDescription) {
  TempDir dir;
  TemporaryNames names;
  dir.write("FILE", "x");
  EXPECT_EQ(failure_of([&] { open_host_reader(dir.file("NONE")); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { open_host_reader(dir.file("FILE/X")); }), kPathNotFound);
  EXPECT_EQ(failure_of([&] { open_host_reader(dir.path())->read_rest(); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { open_host_writer(dir.file("NO/FILE"), false); }), kPathNotFound);
  EXPECT_EQ(failure_of([&] { open_host_writer(dir.path(), true); }), kAccessDenied);

  // /dev/full refuses every write with ENOSPC.
  EXPECT_EQ(failure_of([&] { open_host_writer("/dev/full", false)->write("x"); }), kDiskFull);
}

// A replacement is complete or absent: nothing of it shows before close,
// and an abandoned one leaves neither the old file changed nor a temporary.
TEST(HostFile, ReplacementIsAllOrNothing) {
  TempDir dir;
  TemporaryNames names;
  dir.write("CFG", "old");
  {
    auto dropped = open_host_replacement(dir.path(), dir.file("CFG"), nullptr, names);
    dropped->write("half");
  }
  auto writer = open_host_replacement(dir.path(), dir.file("CFG"), nullptr, names);
  writer->write("new");
  EXPECT_EQ(dir.read("CFG"), "old");
  writer->close();
  EXPECT_EQ(dir.read("CFG"), "new");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace dromlex
