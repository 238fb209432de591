/*
 * Pins the three text rules behind the removal of replaced files, by tables of names and without
 * touching any directory. Acceptance, breadth and comparison text are tested apart, because a name
 * can pass one and fail another: FILES* is both acceptable and specific, while *.A* is acceptable
 * but too broad.
 */
#include "processor/files/replaced_removal.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(AcceptableReplaces, OnlyOtherPlainNamesAndTrailingPatterns) {
  // NEW.*, N*.* and *.* fail because they match NEW.ZIP itself, whereas *.A* below passes because
  // its extension part cannot match ZIP.
  for (const char* bad : {"", "0", "NEW.ZIP", "new.zip", "New.Zip", "NEW.*", "N*.*", "*.*", "OLD ZIP", "C:OLD.ZIP", "\\OLD.ZIP", "A/B", "A<B", "A>B",
                          "A|B", "OLD.ZIP\t3", "A;B", "A=B", "A+B", "..", "*.?IP", "A?.ZIP"}) {
    EXPECT_FALSE(is_acceptable_replaces(bad, "NEW.ZIP")) << bad;
  }
  for (const char* good : {"OLD.ZIP", "NODELIST.*", "NODEDIFF.A*", "FILES*", "*.A*"}) {
    EXPECT_TRUE(is_acceptable_replaces(good, "NEW.ZIP")) << good;
  }
}

// The guard against patterns that would empty an area.
TEST(SpecificPattern, NamesOneFamilyOfFiles) {
  for (const char* specific : {"NODELIST.*", "NODEDIFF.A*", "A.*", "TOOL*.ZIP", "ABC?????.*", "FILES*"}) {
    EXPECT_TRUE(is_specific_pattern(specific)) << specific;
  }
  for (const char* broad : {"*", "*.*", "?.*", "??????.*", "*.ZIP", "*.Z*", "A*.*", "AB*", "?ODELIST.*"}) {
    EXPECT_FALSE(is_specific_pattern(broad)) << broad;
  }
}

TEST(PatternComparisonText, DropsTheLastTwoCharactersOfFourToTen) {
  EXPECT_EQ(pattern_comparison_text("NODELIST.*"), "NODELIST");
  EXPECT_EQ(pattern_comparison_text("123.*"), "123");
  EXPECT_EQ(pattern_comparison_text("AB.*"), "AB");
  // Both sides of the length limits: *.* has 3 characters and NODELIST.A* has 11.
  EXPECT_EQ(pattern_comparison_text("*.*"), std::nullopt);
  EXPECT_EQ(pattern_comparison_text("NODELIST.A*"), std::nullopt);
}

}  // namespace
}  // namespace dromlex
