/*
 * Checks on a real temporary directory that a replacement file shows up under its target's name
 * only on commit, and that a dropped or failed one changes nothing. Each test writes through the
 * descriptor, then compares the sorted directory listing and the file contents, so a leftover
 * hidden name would fail it too.
 */
#include "dos/fs/replacement_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/kit/temp_dir_file_system.h"

namespace dromlex {
namespace {

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_all(const ReplacementFile& file, const std::string& text) {
  ASSERT_EQ(write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// While it is written the file has no name at all, so a writer that dies
// leaves nothing; committed, it is the new file or the old one's successor.
TEST(ReplacementFile, NamelessWhileWrittenThenInPlaceOfANewOrAnOldFile) {
  TempDir dir;
  TemporaryNames names;
  const std::string fresh = dir.path() + "/NEW.ZIP";
  const std::string old = dir.path() + "/OLD.ZIP";
  std::ofstream(old) << "old";
  {
    ReplacementFile file(dir.path(), names);
    write_all(file, "new file");
    // Holds where the file system supports O_TMPFILE; a file named from the start would be listed
    // here.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"OLD.ZIP"});
    file.commit(fresh);
  }
  {
    ReplacementFile file(dir.path(), names);
    write_all(file, "replacement");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"NEW.ZIP", "OLD.ZIP"}));
    // The target exists, so linking to it fails with EEXIST and commit goes through a hidden name
    // and a rename.
    file.commit(old);
  }
  EXPECT_EQ(contents(fresh), "new file");
  EXPECT_EQ(contents(old), "replacement");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"NEW.ZIP", "OLD.ZIP"}));
}

TEST(ReplacementFile, AbandonedOrRefusedLeavesTheTargetAsItWas) {
  TempDir dir;
  TemporaryNames names;
  const std::string old = dir.path() + "/OLD.ZIP";
  std::ofstream(old) << "old";
  {
    ReplacementFile file(dir.path(), names);
    // No commit: the destructor abandons the file at the end of the block.
    write_all(file, "never committed");
  }
  std::filesystem::create_directory(dir.path() + "/SUB");
  {
    ReplacementFile file(dir.path(), names);
    write_all(file, "onto a directory");
    // A file cannot be renamed onto a directory, so commit fails at its last step and must unlink
    // the hidden name it had linked.
    EXPECT_THROW(file.commit(dir.path() + "/SUB"), DosError);
  }
  EXPECT_EQ(contents(old), "old");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"OLD.ZIP", "SUB"}));
  EXPECT_THROW(ReplacementFile(dir.path() + "/GONE", names), DosError);
}

}  // namespace
}  // namespace dromlex
