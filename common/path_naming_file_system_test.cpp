#include "common/path_naming_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/faulty_file_system.h"
#include "common/memory_file_system.h"

namespace dromlex {
namespace {

// What a failure shows, with its description alone beside it.
struct Shown {
  std::string description;
  std::string shown;
};

Shown failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const DosError& failure) {
    return {failure.what(), shown_failure(failure)};
  }
  return {"no failure", ""};
}

class PathNamingFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { memory_.put("OLD.TXT", "old"); }
  MemoryFileSystem memory_;
  FaultyFileSystem faulty_{memory_};
  PathNamingFileSystem named_{faulty_};
};

// Each failure keeps its description, which logs and comparisons use, and
// shows the absolute DOS path of the name it was about.
TEST_F(PathNamingFileSystemTest, FailuresNameTheirPathAndKeepTheirDescription) {
  struct Case {
    const char* what;
    std::function<void()> operation;
    const char* description;
    const char* shown;
  };
  const Case cases[] = {
      {"read", [&] { named_.open_for_reading("gone.txt"); }, kFileNotFound, "File not found - C:\\GONE.TXT"},
      {"enter", [&] { named_.change_directory("C:\\UTIL"); }, kPathNotFound, "Path not found - C:\\UTIL"},
      {"drive", [&] { named_.set_current_drive('Q'); }, kInvalidDrive, "Invalid drive specification - Q:"},
      {"delete", [&] { named_.delete_file("GONE.TXT"); }, kFileNotFound, "File not found - C:\\GONE.TXT"},
      {"rename a missing file", [&] { named_.rename("NEW.TXT", "OTHER.TXT"); }, kFileNotFound,
       "File not found - C:\\NEW.TXT"},
      {"rename onto a file", [&] { named_.rename("GONE.TXT", "OLD.TXT"); }, kAccessDenied,
       "Access denied - C:\\OLD.TXT"},
      {"make", [&] { named_.make_directory("WRK"); }, kAccessDenied, "Access denied - C:\\WRK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Shown failure = failure_of(c.operation);
    EXPECT_EQ(failure.description, c.description);
    EXPECT_EQ(failure.shown, c.shown);
  }
}

// A writer names its file when the disk fills up under it; a failure that
// a layer below named already keeps that name.
TEST_F(PathNamingFileSystemTest, WritersNameTheirFileAndTheFirstNameHolds) {
  faulty_.fail(Fault().of(FileOperation::write).named("LOG.TXT"));
  auto writer = named_.open_for_appending("log.txt");
  EXPECT_EQ(failure_of([&] { writer->write("x"); }).shown, "Disk full - C:\\LOG.TXT");

  DosError named_below(kAccessDenied);
  named_below.name_path("C:\\BELOW");
  named_below.name_path("C:\\ABOVE");
  EXPECT_EQ(shown_failure(named_below), "Access denied - C:\\BELOW");
  EXPECT_EQ(shown_failure(DosError(kDiskFull)), "Disk full");
  EXPECT_EQ(shown_failure(std::runtime_error("out of memory")), "out of memory");
}

}  // namespace
}  // namespace dromlex
