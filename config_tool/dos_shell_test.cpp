/*
 * Checks that run_dos_shell hands the right command to the shell and then returns to the directory
 * the program started in. A fake shell records the command and moves the shared file system
 * elsewhere, so the directory checks fail unless start_dir is restored afterwards.
 */
#include "config_tool/dos_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "tests/kit/screen_testing.h"
#include "tests/kit/temp_dir_file_system.h"
#include "dos/fs/dos_file_system.h"

namespace dromlex {
namespace {

// Stands in for the sysop at the interactive prompt: wanders off to
// another drive and directory before typing EXIT.
class WanderingShell : public CommandRunner {
 public:
  explicit WanderingShell(DosFileSystem& fs) : fs_(fs) {}
  bool run_command(std::string_view line) override {
    lines.emplace_back(line);
    if (line.empty() || line == "bash -l") {
      fs_.change_directory("\\");
      fs_.set_current_drive('D');
      fs_.change_directory("D:\\FILES");
    }
    // A shell that ran and left nothing below row 1 keeps run_dos_shell from waiting for a key;
    // none is scripted.
    return true;
  }
  int errorlevel() const override { return 0; }
  std::vector<std::string> lines;

 private:
  DosFileSystem& fs_;
};

struct ShellFixture {
  ShellFixture() {
    std::filesystem::create_directories(dir.file("c/BBS"));
    std::filesystem::create_directories(dir.file("d/FILES"));
    fs.set_current_from_host(dir.file("c/BBS"));
    // Read after the move to C:\BBS, since run_dos_shell goes back to whatever stands here.
    tool.start_dir = fs.current_directory();
  }
  // The order of the members matters: fs takes its paths from dir, shell refers to fs, and tool is
  // built from the four before it.
  TempDir dir;
  DosFileSystem fs{"C=" + dir.file("c") + ";D=" + dir.file("d")};
  WanderingShell shell{fs};
  Screen screen;
  ScriptedKeyboard keyboard;
  Tool tool{fs, shell, screen, keyboard};
};

TEST(DosShell, ComesBackToTheStartDriveAndDirectory) {
  ShellFixture f;
  EXPECT_EQ(run_dos_shell(f.tool), ToolNext::menu);
  EXPECT_EQ(f.screen.text(1, 1, 33), "Type `EXIT' to return to DROMCFG.");
  EXPECT_EQ(f.screen.cell(1, 1).foreground, 10);
  EXPECT_EQ(f.shell.lines, (std::vector<std::string>{""}));
  EXPECT_EQ(f.fs.current_directory(), "C:\\BBS");
}

TEST(DosShell, RunsWhatComspecNamesUnlessItIsTheDosInterpreter) {
  // An empty command asks for the embedded interpreter. COMMAND.COM leads to it with a directory
  // or in lower case, because the name is upper-cased and cut after its last separator.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"bash -l", "bash -l"}, {"C:\\COMMAND.COM", ""}, {"command.com", ""}};
  for (const auto& [comspec, started] : cases) {
    ShellFixture f;
    f.tool.comspec = comspec;
    run_dos_shell(f.tool);
    ASSERT_FALSE(f.shell.lines.empty());
    EXPECT_EQ(f.shell.lines.front(), started) << comspec;
    EXPECT_EQ(f.fs.current_directory(), "C:\\BBS") << comspec;
  }
}

}  // namespace
}  // namespace dromlex
