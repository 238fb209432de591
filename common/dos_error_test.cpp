/*
 * Checks the errno descriptions, the read and write variants, and which descriptions count as a
 * disk failure.
 */
#include "common/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dromlex {
namespace {

TEST(DosError, DescribesHostErrors) {
  struct Case {
    int err;
    const char* description;
  };
  for (Case c : {Case{ENOENT, kFileNotFound}, Case{ENOTDIR, kPathNotFound}, Case{ENOSPC, kDiskFull},
                 Case{EDQUOT, kDiskFull}, Case{EACCES, kAccessDenied}, Case{EROFS, kAccessDenied},
                 Case{EISDIR, kAccessDenied}, Case{EIO, kGeneralFailure}}) {
    // Wrapping in std::string compares the characters, not the two pointers; the errno is printed
    // to tell which case failed.
    EXPECT_EQ(std::string(describe_errno(c.err)), c.description) << c.err;
  }
  // A failing disk says which way it failed, and counts as passing.
  EXPECT_STREQ(describe_read_errno(EIO), kReadFault);
  EXPECT_STREQ(describe_write_errno(EIO), kWriteFault);
  // EACCES has no read wording of its own and falls through to describe_errno.
  EXPECT_STREQ(describe_read_errno(EACCES), kAccessDenied);
  for (const char* failing : {kReadFault, kWriteFault, kGeneralFailure}) EXPECT_TRUE(is_disk_failure(failing));
  EXPECT_FALSE(is_disk_failure(kAccessDenied));
}

}  // namespace
}  // namespace dromlex
