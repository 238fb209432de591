#include "dos/shell/program_search.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

using Kind = ProgramLocation::Kind;

TEST_F(InterpreterTest, ProgramSearchOrder) {
  board.write_script("c/BBS/both", "exit 0");
  board.write("c/BBS/BOTH.BAT", "");
  board.write_script("c/BBS/Mixed.Exe", "exit 0");
  board.write_script("c/TBAV/tbscan", "exit 0");
  board.write_script("c/BBS/notexec", "exit 0");
  chmod(board.file("c/BBS/notexec").c_str(), 0644);
  board.write_script("bin/rafile", "exit 0");
  board.write_script("path1/onpath", "exit 0");
  std::string path = board.file("path1");
  struct Case {
    const char* typed;
    Kind kind;
    const char* host;  // relative to the board; "" for an adapter
  } cases[] = {
      {"both", Kind::batch, "c/BBS/BOTH.BAT"},
      {"both.bat", Kind::batch, "c/BBS/BOTH.BAT"},
      {"BOTH.EXE", Kind::host, "c/BBS/both"},
      {"MIXED", Kind::host, "c/BBS/Mixed.Exe"},
      {"C:\\TBAV\\tbscan.exe", Kind::host, "c/TBAV/tbscan"},
      {"\\tbav\\TBSCAN", Kind::host, "c/TBAV/tbscan"},
      {"onpath", Kind::host, "path1/onpath"},
      {"ONPATH.EXE", Kind::host, "path1/onpath"},
      {"rafile", Kind::host, "bin/rafile"},
      {"PKUNZIP", Kind::adapter, ""},
      {"C:\\ARC\\pkunzip.exe", Kind::adapter, ""},
      {"C:\\TBAV\\f-prot.exe", Kind::adapter, ""},
  };
  for (const Case& c : cases) {
    std::optional<ProgramLocation> found = find_program(fs, c.typed, board.file("bin"), path);
    ASSERT_TRUE(found) << c.typed;
    EXPECT_EQ(found->kind, c.kind) << c.typed;
    EXPECT_EQ(found->host_path, *c.host ? board.file(c.host) : "") << c.typed;
  }
  EXPECT_EQ(find_program(fs, "C:\\TBAV\\f-prot.exe", "", path)->named_dir, board.file("c/TBAV"));
  EXPECT_EQ(find_program(fs, "PKUNZIP", "", path)->named_dir, "");
  EXPECT_EQ(find_program(fs, "C:\\TBAV\\tbscan.exe", "", path)->name, "TBSCAN");
  for (const char* typed : {"notexec", "nothing", "rafile", "C:\\TBAV\\both", "C:\\NOPE\\x.exe"}) {
    EXPECT_FALSE(find_program(fs, typed, "", path)) << typed;
  }
  EXPECT_EQ(program_name("C:\\TBAV\\tbscan.exe"), "TBSCAN");
  EXPECT_EQ(program_name("f-prot"), "F-PROT");
}

// Installed programs are looked up once per interpreter; the current
// directory is looked at for every command.
TEST_F(InterpreterTest, InstalledProgramsAreRememberedTheCurrentDirectoryIsNot) {
  board.write_script("path1/tool", "exit 0");
  std::string path = board.file("path1");
  InstalledProgramCache cache;
  ASSERT_TRUE(find_program(fs, "tool", "", path, &cache));
  std::filesystem::remove(board.file("path1/tool"));
  std::optional<ProgramLocation> remembered = find_program(fs, "tool", "", path, &cache);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->host_path, board.file("path1/tool"));
  // Another PATH is searched afresh.
  EXPECT_FALSE(find_program(fs, "tool", "", path + ":" + board.file("bin"), &cache));
  // A program put in the current directory is found at once.
  board.write_script("c/BBS/tool", "exit 0");
  std::optional<ProgramLocation> local = find_program(fs, "tool", "", path, &cache);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->host_path, board.file("c/BBS/tool"));
}

}  // namespace
}  // namespace dromlex
