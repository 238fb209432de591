#include "dos/shell/program_search.h"

#include <set>

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

using Kind = ProgramLocation::Kind;

ProgramSearch search(std::string program_dir, std::string path, std::set<std::string> own = {}) {
  return ProgramSearch{std::move(program_dir), std::move(path), std::move(own)};
}

// Where a found program is: its host path, or the DOS path of a batch file
// in a DOS directory.
std::string place(const ProgramLocation& found) {
  return found.host_path.empty() ? found.dos_path : found.host_path;
}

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
    const char* host;  // relative to the board, or a DOS path; "" for an adapter
  } cases[] = {
      {"both", Kind::batch, "C:\\BBS\\BOTH.BAT"},
      {"both.bat", Kind::batch, "C:\\BBS\\BOTH.BAT"},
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
    std::optional<ProgramLocation> found = find_program(fs, c.typed, search(board.file("bin"), path));
    ASSERT_TRUE(found) << c.typed;
    EXPECT_EQ(found->kind, c.kind) << c.typed;
    std::string expected = c.host[0] == 'C' && c.host[1] == ':' ? c.host : *c.host ? board.file(c.host) : "";
    EXPECT_EQ(place(*found), expected) << c.typed;
  }
  EXPECT_EQ(find_program(fs, "C:\\TBAV\\f-prot.exe", search("", path))->named_dir, board.file("c/TBAV"));
  EXPECT_EQ(find_program(fs, "PKUNZIP", search("", path))->named_dir, "");
  EXPECT_EQ(find_program(fs, "C:\\TBAV\\tbscan.exe", search("", path))->name, "TBSCAN");
  for (const char* typed : {"notexec", "nothing", "rafile", "C:\\TBAV\\both", "C:\\NOPE\\x.exe"}) {
    EXPECT_FALSE(find_program(fs, typed, search("", path))) << typed;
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
  ASSERT_TRUE(find_program(fs, "tool", search("", path), &cache));
  std::filesystem::remove(board.file("path1/tool"));
  std::optional<ProgramLocation> remembered = find_program(fs, "tool", search("", path), &cache);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->host_path, board.file("path1/tool"));
  // Another PATH is searched afresh.
  EXPECT_FALSE(find_program(fs, "tool", search("", path + ":" + board.file("bin")), &cache));
  // A program put in the current directory is found at once.
  board.write_script("c/BBS/tool", "exit 0");
  std::optional<ProgramLocation> local = find_program(fs, "tool", search("", path), &cache);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->host_path, board.file("c/BBS/tool"));
}

// Our own programs come from the running program's directory before any of
// that name on the PATH (an installed package's), but after one in the
// current directory, as DOS searched it; other programs are looked for on
// the PATH first.
TEST_F(InterpreterTest, OwnProgramsComeBeforeThePathButAfterTheCurrentDirectory) {
  board.write_script("bin/rafile", "exit 0");
  board.write_script("bin/tool", "exit 0");
  board.write_script("path1/rafile", "exit 3");
  board.write_script("path1/tool", "exit 0");
  ProgramSearch own = search(board.file("bin"), board.file("path1"), {"RAFILE"});
  EXPECT_EQ(find_program(fs, "rafile", own)->host_path, board.file("bin/rafile"));
  EXPECT_EQ(find_program(fs, "RAFILE.EXE", own)->host_path, board.file("bin/rafile"));
  EXPECT_EQ(find_program(fs, "tool", own)->host_path, board.file("path1/tool"));
  EXPECT_EQ(find_program(fs, "rafile", search(board.file("bin"), board.file("path1")))->host_path,
            board.file("path1/rafile"));
  board.write_script("c/BBS/rafile", "exit 0");
  EXPECT_EQ(find_program(fs, "rafile", own)->host_path, board.file("c/BBS/rafile"));
}

}  // namespace
}  // namespace dromlex
