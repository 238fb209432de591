/*
 * Checks the splitters against expected pieces, mostly in tables; no interpreter or file is
 * involved. The table loops attach the input text to their expectations, since a failure would
 * otherwise not tell which row it came from. Built-in names are checked on the word that
 * split_command_word cut, so those rows cover the two functions working together.
 */
#include "dos/shell/command_line.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(CommandLine, SplitsPipeStages) {
  // Blanks on both sides of the bar stay in the stages, and the redirection is not touched at this
  // step.
  EXPECT_EQ(split_pipeline("echo y | del *.* >del.cap"),
            (std::vector<std::string>{"echo y ", " del *.* >del.cap"}));
  EXPECT_EQ(split_pipeline("echo y|del C:\\FD\\IN\\wrk\\*.* >dt.cap"),
            (std::vector<std::string>{"echo y", "del C:\\FD\\IN\\wrk\\*.* >dt.cap"}));
  EXPECT_EQ(split_pipeline("dir"), (std::vector<std::string>{"dir"}));
}

// Only the sign, the file name and the blanks between them disappear: "sort <in.txt >out.txt"
// keeps the blank before each sign, which leaves "sort" with two blanks after it.
TEST(CommandLine, CutsRedirectionsAndKeepsTheTextAround) {
  struct Case {
    const char* stage;
    const char* command;
    const char* input;   // nullptr: none
    const char* output;  // nullptr: none
    bool append;
  } cases[] = {
      {"echo 5 >virus.cap", "echo 5 ", nullptr, "virus.cap", false},
      {"cd >dir.cap", "cd ", nullptr, "dir.cap", false},
      {"dir *.tic>dir.cap", "dir *.tic", nullptr, "dir.cap", false},
      {"echo x >> log.txt", "echo x ", nullptr, "log.txt", true},
      {"sort <in.txt >out.txt", "sort  ", "in.txt", "out.txt", false},
      {"dir >a.cap /w", "dir  /w", nullptr, "a.cap", false},
      {"echo >a >b", "echo  ", nullptr, "b", false},
      {"echo >", "echo ", nullptr, "", false},
      {"rafile import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe",
       "rafile import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    Redirected r = cut_redirections(c.stage);
    EXPECT_EQ(r.command, c.command) << c.stage;
    EXPECT_EQ(r.input.value_or("(none)"), c.input ? c.input : "(none)") << c.stage;
    // "(none)" tells an absent redirection from one with an empty name: "echo >" must give ""
    // here.
    EXPECT_EQ(r.output.value_or("(none)"), c.output ? c.output : "(none)") << c.stage;
    EXPECT_EQ(r.append, c.append) << c.stage;
  }
}

// "..\prog" starts with a dot and so gives an empty name of length 0; a full path is cut at its
// first backslash and gives "C:" with length 2.
TEST(CommandLine, FindsTheBuiltinNameInsideTheWord) {
  struct Case {
    const char* command;
    const char* word;
    const char* tail;
    const char* builtin;
    std::size_t prefix;
  } cases[] = {
      {"cd..", "cd..", "", "CD", 2},
      {"cd\\", "cd\\", "", "CD", 2},
      {"  md wrk", "md", " wrk", "MD", 2},
      {"echo 5 ", "echo", " 5 ", "ECHO", 4},
      {"C:\\TBAV\\tbscan.exe C:\\FD\\IN\\wrk nb", "C:\\TBAV\\tbscan.exe", " C:\\FD\\IN\\wrk nb", "C:", 2},
      {"..\\prog", "..\\prog", "", "", 0},
      {"wrk1", "wrk1", "", "WRK1", 4},
  };
  for (const Case& c : cases) {
    CommandWord word = split_command_word(c.command);
    EXPECT_EQ(word.word, c.word) << c.command;
    EXPECT_EQ(word.tail, c.tail) << c.command;
    BuiltinWord builtin = builtin_word(word.word);
    EXPECT_EQ(builtin.name, c.builtin) << c.command;
    EXPECT_EQ(builtin.prefix_length, c.prefix) << c.command;
  }
}

// The rows with ".", ".." and ".\X" keep directory references apart from extensions; "A.B .C"
// stays two arguments because A.B already has a dot.
TEST(CommandLine, SplitsArgumentsAndJoinsANameWithItsExtension) {
  struct Case {
    const char* tail;
    std::vector<std::string> args;
  } cases[] = {
      {" AB      .TIC *.b*", {"AB.TIC", "*.b*"}},
      {" ABCD1234.TIC *.V*", {"ABCD1234.TIC", "*.V*"}},
      {" C:\\FD\\IN\\AB   .TIC x", {"C:\\FD\\IN\\AB.TIC", "x"}},
      {" import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe",
       {"import", "12", "D:\\FILES\\GAMES\\WRK.BBS", "/UJohn", "Doe"}},
      {" FILE.ZIP .", {"FILE.ZIP", "."}},
      {" FILE ..", {"FILE", ".."}},
      {" FILE .\\X", {"FILE", ".\\X"}},
      {" A.B .C", {"A.B", ".C"}},
      {" .TIC", {".TIC"}},
      {"\tx\t y ", {"x", "y"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_arguments(c.tail), c.args) << c.tail;
}

TEST(CommandLine, RecognisesABareDrive) {
  char drive = 0;
  EXPECT_TRUE(is_drive_change("D:", drive));
  EXPECT_EQ(drive, 'D');
  // Surrounding blanks are ignored and the letter's case is kept.
  EXPECT_TRUE(is_drive_change(" c: ", drive));
  EXPECT_EQ(drive, 'c');
  EXPECT_FALSE(is_drive_change("D:\\", drive));
  EXPECT_FALSE(is_drive_change("1:", drive));
  EXPECT_FALSE(is_drive_change("cd", drive));
}

}  // namespace
}  // namespace dromlex
