#include "dos/fs/resolved_directories.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dromlex {
namespace {

using Reading = ResolvedDirectories::Reading;

ResolvedDirectories::Resolved at(std::string dir) { return {std::move(dir), {"FD", "IN"}}; }

// An answer holds while the index's generation stays; a walk of fewer
// components is another directory.
TEST(ResolvedDirectories, AnswersHoldForTheirGenerationOnly) {
  ResolvedDirectories resolved;
  const std::vector<std::string> way = {"FD", "IN", "X.TIC"};
  resolved.remember("/c", way, 2, 7, at("/c/fd/in"));
  const ResolvedDirectories::Resolved* known = resolved.find("/c", way, 2, 7);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->host_dir, "/c/fd/in");
  EXPECT_EQ(resolved.find("/c", way, 1, 7), nullptr);
  EXPECT_EQ(resolved.find("/d", way, 2, 7), nullptr);
  EXPECT_EQ(resolved.find("/c", {"FD", "IN"}, 2, 7), known);  // what lies past `count` does not count
  EXPECT_EQ(resolved.find("/c", way, 2, 8), nullptr);
  EXPECT_EQ(resolved.find("/c", way, 2, 7), nullptr);  // dropped, not kept for an older generation
}

// A typed path points at a directory that is remembered: whatever drops
// the directories drops the typed paths with them.
TEST(ResolvedDirectories, TypedPathsGoWithTheirDirectories) {
  ResolvedDirectories resolved;
  const ResolvedDirectories::Resolved& in = resolved.remember("/c", {"FD", "IN"}, 2, 1, at("/c/fd/in"));
  resolved.remember_typed(Reading::split, "\\FD\\IN\\X.TIC", {&in, "X.TIC", 'C', true, std::nullopt});
  const ResolvedDirectories::TypedPath* typed = resolved.find_typed(Reading::split, "\\FD\\IN\\X.TIC", 1);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->directory->host_dir, "/c/fd/in");
  EXPECT_EQ(typed->name, "X.TIC");
  EXPECT_EQ(resolved.find_typed(Reading::whole, "\\FD\\IN\\X.TIC", 1), nullptr);

  // So many directories that the oldest are let go of: the typed path,
  // which points at one of them, goes too.
  for (int i = 0; i < 300; ++i) {
    std::string dir = "D" + std::to_string(i);
    resolved.remember("/c", {dir}, 1, 1, at("/c/" + dir));
  }
  EXPECT_EQ(resolved.find_typed(Reading::split, "\\FD\\IN\\X.TIC", 1), nullptr);

  const ResolvedDirectories::Resolved& again = resolved.remember("/c", {"FD", "IN"}, 2, 1, at("/c/fd/in"));
  resolved.remember_typed(Reading::whole, "\\FD\\IN", {&again, "", 'C', true, std::nullopt});
  EXPECT_EQ(resolved.find_typed(Reading::whole, "\\FD\\IN", 2), nullptr);  // another generation
}

}  // namespace
}  // namespace dromlex
