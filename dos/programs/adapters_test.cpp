/*
 * Checks which names count as adapters, matched exactly in upper case and without an extension,
 * and that dispatch refuses another name.
 */
#include "dos/programs/adapters.h"

#include <gtest/gtest.h>

#include "dos/programs/adapter_testing.h"

namespace dromlex {
namespace {

TEST(Adapters, NamesAreTheDosProgramsInUpperCase) {
  for (const char* name : {"PKUNZIP", "PKUNPAK", "ARJ", "LHA", "TBSCAN", "F-PROT"}) {
    EXPECT_TRUE(is_adapter_name(name)) << name;
  }
  // Near misses: lower case, an added extension, a missing hyphen, names of other programs and the
  // empty string.
  for (const char* name : {"pkunzip", "PKUNZIP.EXE", "LHARC", "FPROT", "UNZIP", ""}) {
    EXPECT_FALSE(is_adapter_name(name)) << name;
  }
}

class AdapterDispatch : public AdapterBoard {};

TEST_F(AdapterDispatch, UnknownNameStartsNothing) {
  AdapterResult result = run("UNZIP", {"C:\\IN\\FILE.ZIP"});
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.exit_code, 0);
}

}  // namespace
}  // namespace dromlex
