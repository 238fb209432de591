/*
 * Checks the reading of links files, the lookup by address, the password comparison and the exact
 * text of each refusal. The texts go straight into parse_links, so no file is needed.
 */
#include "processor/core/links.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(Links, ReadsLinksWithTheirPasswordsAndRights) {
  // Mixes CR LF with LF, a tab with blanks, an indented comment and three spellings of the
  // keyword; comments and the blank line must leave no link behind.
  const Links links = parse_links(
      "; the uplinks of this board\r\n"
      "  # and one more comment\n"
      "\r\n"
      "Link 2:5020/1 SECRET Replaces Crc\r\n"
      "link\t2:5020/7.0@fidonet  -\n"
      "LINK 1:234/5.6 pw;with#marks replaces\n");
  ASSERT_EQ(links.links.size(), 3u);
  const Link& first = links.links[0];
  EXPECT_EQ(first.address, "2:5020/1");
  EXPECT_EQ(first.password, "SECRET");
  EXPECT_TRUE(first.may_replace);
  EXPECT_TRUE(first.check_layout_crc);
  EXPECT_EQ(links.links[1].password, "");
  EXPECT_FALSE(links.links[1].may_replace || links.links[1].check_layout_crc);
  // A ";" or "#" begins a comment only at the start of a line; inside a password it is kept.
  EXPECT_EQ(links.links[2].password, "pw;with#marks");
  EXPECT_TRUE(links.links[2].may_replace);

  // Addresses compare without case, domain and a point .0.
  EXPECT_EQ(links.find("2:5020/7"), &links.links[1]);
  EXPECT_EQ(links.find("2:5020/1@FidoNet"), &links.links[0]);
  EXPECT_EQ(links.find("1:234/5.6"), &links.links[2]);
  // A point other than 0 counts: 1:234/5.6 is listed, its node 1:234/5 is not.
  EXPECT_EQ(links.find("1:234/5"), nullptr);
  // Guards against a match by prefix, since 2:5020/1 is listed.
  EXPECT_EQ(links.find("2:5020/10"), nullptr);
  EXPECT_EQ(links.find(""), nullptr);
}

TEST(Links, PasswordsCompareWithoutCase) {
  const Link with{"2:5020/1", "SeCrEt"};
  const Link without{"2:5020/7", ""};
  EXPECT_TRUE(password_matches(with, "secret"));
  EXPECT_TRUE(password_matches(with, "SECRET"));
  EXPECT_FALSE(password_matches(with, "SECRET2"));
  // A link with a password refuses a TIC without Pw just as it refuses an empty one.
  EXPECT_FALSE(password_matches(with, std::nullopt));
  EXPECT_FALSE(password_matches(with, ""));
  EXPECT_TRUE(password_matches(without, std::nullopt));
  EXPECT_TRUE(password_matches(without, ""));
  EXPECT_FALSE(password_matches(without, "anything"));
}

TEST(Links, ALineThatIsNoLinkIsRefusedWithItsNumber) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"Link 2:5020/1 S\nLnk 2:5020/2 T\n", "line 2: \"LNK\" is no statement of the links file (Link)"},
      {"Link 2:5020/1\n", "line 1: a Link needs an address and a TIC password (\"-\" for none)"},
      {"Link 2:5020 S\n", "line 1: \"2:5020\" is no FidoNet address (zone:net/node)"},
      {"Link 2:5020/x S\n", "line 1: \"2:5020/x\" is no FidoNet address (zone:net/node)"},
      {"; c\nLink 2:5020/1 S Delete\n", "line 2: \"Delete\" is no right of a link (Replaces, Crc)"},
      {"Link 2:5020/1 S\r\nLink 2:5020/1.0 T\r\n", "line 2: 2:5020/1.0 is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_links(c.text);
      // Reached only when parse_links accepts a text that it has to refuse.
      ADD_FAILURE() << "parsed";
    } catch (const LinksFileError& e) {
      EXPECT_STREQ(e.what(), c.why);
    }
  }
}

}  // namespace
}  // namespace dromlex
