/*
 * Checks the import list parser on lists held in memory: a table of accepted lists with the
 * entries expected from each, and lists whose second line must be refused by number.
 */
#include "filebase/import_list.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

struct ListCase {
  const char* what;
  std::string contents;
  std::vector<std::pair<std::string, std::string>> expected;
};

TEST(ImportListTest, ReadsBothFormsOfTheList) {
  // The Ctrl-Z literal is split after \x1a because the B that follows is a hex digit and would be
  // read as part of the escape.
  const std::vector<ListCase> cases = {
      {"one CR LF line", "FILE.ZIP Great game\r\n", {{"FILE.ZIP", "Great game"}}},
      {"unterminated line from a File_Id.Diz keeps its last blank",
       "FILE.ZIP Great game version 2 by me ",
       {{"FILE.ZIP", "Great game version 2 by me "}}},
      {"empty File_Id.Diz: name and one blank", "FILE.ZIP ", {{"FILE.ZIP", ""}}},
      {"name alone", "FILE.ZIP", {{"FILE.ZIP", ""}}},
      {"several lines, an empty one skipped, bare LF taken",
       "A.ZIP first\r\n\r\nb.arj second  two blanks\nC second line\r\n",
       {{"A.ZIP", "first"}, {"b.arj", "second  two blanks"}, {"C", "second line"}}},
      {"Ctrl-Z ends the list",
       "A.ZIP one\r\n\x1a"
       "B.ZIP ignored\r\n",
       {{"A.ZIP", "one"}}},
      {"8-bit bytes pass",
       "A.ZIP \xb0\xb1\xb2 caf\x82\xff\r\n",
       {{"A.ZIP", "\xb0\xb1\xb2 caf\x82\xff"}}},
  };
  for (const ListCase& c : cases) {
    // ImportLine defines no comparison, so the entries are copied into pairs, which EXPECT_EQ can
    // compare.
    std::vector<std::pair<std::string, std::string>> got;
    for (const ImportLine& line : parse_import_list(c.contents))
      got.emplace_back(line.name, line.description);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(ImportListTest, RejectsALineWithoutAValidName) {
  // A good first line shows that one bad line refuses the whole list. The second lines fail by an
  // empty name before the blank, a path, and 11 characters where 8 are allowed.
  for (const char* contents :
       {"A.ZIP ok\r\n ADESC.ZIP leading blank\r\n", "A.ZIP ok\r\nC:\\X.ZIP path\r\n",
        "A.ZIP ok\r\nTOOLONGNAME.ZIP x\r\n"}) {
    try {
      parse_import_list(contents);
      ADD_FAILURE() << "accepted " << contents;
    } catch (const ImportListError& error) {
      EXPECT_STREQ(error.what(), "line 2 of the import list does not start with a valid file name");
    }
  }
}

}  // namespace
}  // namespace dromlex
