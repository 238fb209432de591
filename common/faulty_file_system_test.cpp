/*
 * Drives FaultyFileSystem over an in-memory file system. Each test sets faults, sends operations
 * through the faulty layer and checks how they end; where it matters what reached the real layer,
 * the memory file system is asked directly. Faults and counters live in the wrapper, and clear()
 * drops the faults but keeps the counts.
 */
#include "common/faulty_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "common/memory_file_system.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

class FaultyFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_.put("A.TXT", "a");
    memory_.put("B.TXT", "b");
  }
  std::string read(std::string_view name) {
    return failure_of([&] { faulty_.open_for_reading(name)->read_rest(); });
  }
  MemoryFileSystem memory_;
  // Declared after memory_ because it is built on it.
  FaultyFileSystem faulty_{memory_};
};

TEST_F(FaultyFileSystemTest, FailsByNameWithoutCaseAndByKind) {
  faulty_.fail(Fault().of(FileOperation::open_for_reading).named("a.txt").with(kAccessDenied));
  EXPECT_EQ(read("C:\\A.TXT"), kAccessDenied);
  EXPECT_EQ(read("B.TXT"), "no failure");
  EXPECT_NO_THROW(faulty_.delete_file("A.TXT"));  // another kind of operation
  faulty_.clear();
  faulty_.fail(Fault().named("C:\\B.TXT").with(kPathNotFound));
  // A fault without a kind matches by either name: rename hits through its source, replace through
  // its target. D.TXT need not exist, since the check throws before the real replace.
  EXPECT_EQ(failure_of([&] { faulty_.rename("B.TXT", "C.TXT"); }), kPathNotFound);
  EXPECT_EQ(failure_of([&] { faulty_.replace("C:\\D.TXT", "b.txt"); }), kPathNotFound);
  EXPECT_EQ(faulty_.failed(), 3);
}

TEST_F(FaultyFileSystemTest, FailsTheNthOperationAsOftenAsTold) {
  // The read and the status use up the two passes, the third operation fails, and the fourth
  // passes because the count is spent.
  faulty_.fail(Fault().after(2).times(1));
  EXPECT_EQ(read("A.TXT"), "no failure");
  EXPECT_EQ(faulty_.status("B.TXT").kind, EntryKind::file);
  EXPECT_EQ(failure_of([&] { faulty_.delete_file("A.TXT"); }), kDiskFull);
  EXPECT_NO_THROW(faulty_.delete_file("A.TXT"));
  EXPECT_EQ(faulty_.failed(), 1);
}

// The disk filling up in the middle of writing: what was written before
// stays, the failing write and the close report it.
TEST_F(FaultyFileSystemTest, WritersFailOnWriteOrClose) {
  faulty_.fail(Fault().of(FileOperation::write).named("OUT.TXT").after(1));
  auto out = faulty_.open_for_writing("OUT.TXT");
  out->write("first");
  EXPECT_EQ(failure_of([&] { out->write("second"); }), kDiskFull);
  EXPECT_EQ(memory_.contents("OUT.TXT"), "first");

  faulty_.fail(Fault().of(FileOperation::close).named("NEW.TXT").with(kAccessDenied));
  auto replacement = faulty_.open_for_replacing("NEW.TXT");
  replacement->write("all");
  EXPECT_EQ(failure_of([&] { replacement->close(); }), kAccessDenied);
  // The close failed before reaching the real writer, so dropping it leaves no NEW.TXT.
  replacement.reset();
  EXPECT_EQ(memory_.contents("NEW.TXT"), std::nullopt);
}

// A full disk: every write below one directory fails, the same names
// elsewhere pass; every operation counts, failed or not.
TEST_F(FaultyFileSystemTest, FailsWithinOneDirectoryAndCountsEveryOperation) {
  faulty_.fail(Fault().of(FileOperation::open_for_writing).within("C:\\IN"));
  EXPECT_EQ(failure_of([&] { faulty_.open_for_writing("C:\\IN\\X.CAP"); }), kDiskFull);
  EXPECT_EQ(failure_of([&] { faulty_.open_for_writing("c:\\in\\Y.CAP"); }), kDiskFull);
  EXPECT_NO_THROW(faulty_.open_for_writing("C:\\X.CAP"));
  // (The flat memory file system has no such directory.)
  EXPECT_EQ(failure_of([&] { faulty_.open_for_writing("C:\\INBOUND\\X.CAP"); }), kPathNotFound);
  // The INBOUND open counts as an operation but not as a failure: the real file system refused it,
  // not the fault, which compares whole directory names.
  EXPECT_EQ(faulty_.failed(), 2);
  EXPECT_EQ(faulty_.operations(), 4);
}

TEST_F(FaultyFileSystemTest, AKillingFaultEndsTheProcessAsTheOperationBegins) {
  faulty_.fail(Fault().of(FileOperation::delete_file).after(1).kills());
  // The statement runs in a child process, where the first delete passes and the second raises
  // SIGKILL.
  EXPECT_EXIT(
      {
        faulty_.delete_file("A.TXT");
        faulty_.delete_file("B.TXT");
      },
      ::testing::KilledBySignal(SIGKILL), "");
}

}  // namespace
}  // namespace dromlex
