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
                 Case{EISDIR, kAccessDenied}}) {
    EXPECT_EQ(std::string(describe_errno(c.err)), c.description) << c.err;
  }
}

}  // namespace
}  // namespace dromlex
