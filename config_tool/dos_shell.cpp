#include "config_tool/dos_shell.h"

#include <string>

#include "common/text_case.h"

namespace dromlex {
namespace {

// COMSPEC names the DOS interpreter itself (COMMAND.COM, with or without a
// directory): that is the embedded one.
bool names_embedded_interpreter(const std::string& comspec) {
  std::string name = to_upper_ascii(comspec);
  std::size_t cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  return name == "COMMAND.COM" || name == "COMMAND";
}

// Whether anything stands on the screen below row 1: a shell that takes
// the terminal draws there itself, so this is what the interpreter said
// when it could not start one ("Bad command or file name").
bool said_something(const Screen& screen) {
  for (int row = 2; row <= Screen::kRows; ++row) {
    if (screen.text(row, 1, Screen::kCols).find_first_not_of(' ') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

ToolNext run_dos_shell(Tool& tool) {
  Screen& screen = tool.screen;
  screen.set_colour(10, 0);
  screen.clear();
  screen.print_line("Type `EXIT' to return to DROMCFG.");
  const bool own_prompt = tool.comspec.empty() || names_embedded_interpreter(tool.comspec);
  const bool ran = tool.shell.run_command(own_prompt ? std::string() : tool.comspec);
  if (!ran || said_something(screen)) {
    // The shell did not start: what was said stays until it has been read.
    screen.set_colour(10, 0);
    if (screen.cursor_col() != 1) screen.print_line("");
    screen.print_line("");
    screen.print("Press any key to return to DROMCFG.");
    tool.keyboard.wait();
  }
  if (!tool.start_dir.empty()) {
    tool.fs.change_directory(tool.start_dir);
    tool.fs.set_current_drive(tool.start_dir.front());
  }
  return ToolNext::menu;
}

}  // namespace dromlex
