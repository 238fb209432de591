#include "processor/files/file_presence.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(AcceptableFileName, ExcludesWhatCouldNameMoreThanOneInboundFile) {
  for (const char* bad : {"", " ", "A B.ZIP", "C:X", "\\X", "A/B", "*.*", "A?.ZIP", "a>b", "a<b", "a|b",
                          ".", "..", "A+B", "A;B", "A\tB", "LONGFILENAME"}) {
    EXPECT_FALSE(is_acceptable_file_name(bad)) << bad;
  }
  for (const char* good : {"FILE.ZIP", "file.zip", "NODEDIFF.A12", "README", "A-B_C.~1"}) {
    EXPECT_TRUE(is_acceptable_file_name(good)) << good;
  }
}

}  // namespace
}  // namespace dromlex
