/*
 * Pins down the name rules with literal inputs and expected results, from validity and blank
 * dropping through the FCB form to matching and renaming. The later tests build on the earlier
 * rules: a wrong FCB form also shows up as wrong matches and new names. The table-driven tests
 * print the failing case.
 */
#include "dos/fs/dos_name.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

// The lengths are tried at and just past their limits, such as "ABCD1234.TIC" against "ABCDEFGHI"
// and "A.ABCD". Wildcards are invalid here, as they belong to patterns only.
TEST(DosName, Validity) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"A", true},           {"ABCD1234.TIC", true}, {"abcd1234.tic", true}, {"FILE", true},
      {"NODELIST.123", true}, {"A-B_C~1.$$$", true}, {"\x80\x9A.\xE1", true},
      {"", false},           {".", false},           {"..", false},          {".TIC", false},
      {"FILE.", false},      {"ABCDEFGHI", false},   {"A.ABCD", false},      {"A.B.C", false},
      {"A B.TIC", false},    {"AB .TIC", false},     {"A*.TIC", false},      {"A?.TIC", false},
      {"A\tB", false},       {"A\x7F", false},       {"A/B", false},         {"A\\B", false},
      {"A:B", false},        {"A+B", false},         {"A=B", false},         {"A;B", false},
      {"A,B", false},        {"A[B]", false},        {"A|B", false},         {"A<B>", false},
      {"A\"B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_dos_name(c.name), c.valid) << c.name;
}

// Leading blanks, blanks inside the name and blanks after the dot must survive.
TEST(DosName, DropsBlanksBeforeTheDotAndAtTheEnd) {
  EXPECT_EQ(drop_blanks_before_dot("AB      .TIC"), "AB.TIC");
  EXPECT_EQ(drop_blanks_before_dot("AB.TIC   "), "AB.TIC");
  EXPECT_EQ(drop_blanks_before_dot("A B.TIC"), "A B.TIC");
  EXPECT_EQ(drop_blanks_before_dot("AB. TIC"), "AB. TIC");
  EXPECT_EQ(drop_blanks_before_dot(" AB"), " AB");
}

// "*" and "*." give the same form because a missing and an empty extension both become three
// blanks.
TEST(DosName, FcbForm) {
  EXPECT_EQ(to_fcb_form("ABCD1234.TIC"), "ABCD1234TIC");
  EXPECT_EQ(to_fcb_form("a.b"), "A       B  ");
  EXPECT_EQ(to_fcb_form("AB      .TIC"), "AB      TIC");
  EXPECT_EQ(to_fcb_form("*.b*"), "????????B??");
  EXPECT_EQ(to_fcb_form("*"), "????????   ");
  EXPECT_EQ(to_fcb_form("*."), "????????   ");
  EXPECT_EQ(to_fcb_form("*.*"), "???????????");
  EXPECT_EQ(to_fcb_form("AB*CD.T*X"), "AB??????T??");
  EXPECT_EQ(to_fcb_form("ABCDEFGHIJ.TICK"), "ABCDEFGHTIC");
}

// A short pattern field is padded with blanks that must match too. "A?.TIC" takes "A.TIC", as its
// "?" meets a blank, but not "ABC.TIC", where the third position compares a blank with "C".
// "FILE.Z?" likewise fails on the "P" of "FILE.ZIP".
TEST(DosName, PatternMatching) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"ABCD1234.TIC", "*.*", true},   {"FILE", "*.*", true},
      {"FILE", "*", true},             {"FILE.ZIP", "*", false},
      {"FILE", "*.", true},            {"FILE.ZIP", "*.", false},
      {"abcd1234.tic", "*.TIC", true}, {"ABCD1234.TIC", "*.tic", true},
      {"ABCD1234.TIX", "*.TIC", false}, {"NODELIST.123", "NODELIST.*", true},
      {"NODELIST", "NODELIST.*", true}, {"NODEDIFF.123", "NODELIST.*", false},
      {"A.TIC", "A?.TIC", true},       {"AB.TIC", "A?.TIC", true},
      {"ABC.TIC", "A?.TIC", false},    {"A.TIC", "?.TIC", true},
      {"FILE.ZIP", "FILE.Z?", false}, {"FILE.ZI", "FILE.Z?", true},
       {"FILE.Z", "FILE.Z??", true},
      {"FILE.ZIP", "FILE.ZIP", true},  {"FILE.ZIP", "FILE", false},
      {"FILE.ZIP", "*.ZI", false},     {"AB.TIC", "AB      .TIC", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_dos_pattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(DosName, RenameByPattern) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* renamed;
  } cases[] = {
      {"ABCD1234.TIC", "*.b*", "ABCD1234.BIC"}, {"FILE.ZIP", "*.V*", "FILE.VIP"},
      {"ABCD1234.TIC", "*.DIC", "ABCD1234.DIC"}, {"abcd1234.bad", "*.tic", "ABCD1234.TIC"},
      {"AB.TIC", "*.B*", "AB.BIC"},             {"AB      .TIC", "*.b*", "AB.BIC"},
      {"FILE.ZIP", "*.*", "FILE.ZIP"},           {"FILE.ZIP", "*", "FILE"},
      {"FILE", "*.BAK", "FILE.BAK"},             {"FILE.ZIP", "NEW.*", "NEW.ZIP"},
      {"FILE.ZIP", "??X*.*", "FIXE.ZIP"},         {"AB.TIC", "????????.?X?", "AB.TXC"},
      {"FILE.ZIP", "OTHER.TXT", "OTHER.TXT"},    {"A.B", "*.???", "A.B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rename_by_pattern(c.name, c.pattern), c.renamed) << c.name << " -> " << c.pattern;
  }
}

}  // namespace
}  // namespace dromlex
