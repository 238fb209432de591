/*
 * Draws the main menu and turns a key press into the ToolNext value that tells the caller which
 * screen comes next. Drawing goes in layers: the screen is cleared, then titles, frame, options
 * and notices are printed over it, with the later ones relying on the clear having happened. The
 * pending notices live in the Tool and are reset as they are shown, so they outlast a return from
 * the menu but not a second drawing.
 */
#include "config_tool/main_menu.h"

#include <string>
#include <string_view>

#include "common/dos_error.h"
#include "common/settings.h"
#include "common/text_reader.h"
#include "config_tool/area_editor.h"
#include "config_tool/config_file.h"

namespace dromlex {
namespace {

constexpr int kBarColour = 3;     // cyan
constexpr int kTitleColour = 11;  // light cyan
constexpr int kFrameColour = 14;  // yellow ...
constexpr int kFrameBack = 6;     // ... on brown
constexpr int kNoticeColour = 12; // light red

// Light, medium and dark shade, then the cross of double vertical and
// single horizontal strokes (code page 437).
constexpr std::string_view kBar = "\xB0\xB1\xB2\xD7";
// The mirror image of kBar, so that the shading fades outwards on both sides of a title.
constexpr std::string_view kBarBack = "\xD7\xB2\xB1\xB0";

// Prints in whatever colour is current, so callers set the colour first.
void print_at(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  screen.print(text);
}

void draw_title_line(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  screen.set_colour(kBarColour, 0);
  screen.print(kBar);
  screen.set_colour(kTitleColour, 0);
  screen.print(text);
  screen.set_colour(kBarColour, 0);
  screen.print(kBarBack);
}

// The frame is 48 cells wide, columns 17 to 64, which is why the right edge is printed at 17 + 48
// - 1 = 64.
void draw_frame(Screen& screen) {
  screen.set_colour(kFrameColour, kFrameBack);
  print_at(screen, 7, 35, " Main  Menu ");
  const std::string full(48, ' ');
  print_at(screen, 8, 17, full);
  for (int row = 9; row <= 17; ++row) {
    print_at(screen, row, 17, " ");
    print_at(screen, row, 64, " ");
  }
  print_at(screen, 18, 17, full);
  // Has to follow the blank row 8 printed above, which would otherwise wipe it out.
  print_at(screen, 8, 35, "~~~~~~~~~~~~");
}

void draw_options(Screen& screen) {
  screen.set_colour(kTitleColour, 0);
  print_at(screen, 10, 27, "Create/Edit DROMLEX.CFG (F1)");
  print_at(screen, 12, 20, "Delete From/Add To Area Configuration (F2)");
  print_at(screen, 14, 34, "DOS Shell (F3)");
  print_at(screen, 16, 36, "Quit  (F4)");
}

void draw_notices(Screen& screen, MenuNotices& notices) {
  screen.set_colour(kNoticeColour, 0);
  if (notices.create_first) {
    notices.create_first = false;
    print_at(screen, 20, 5, "You must first create a new DROMLEX.CFG (F1) before using this option.");
  }
  if (notices.nothing_to_remove) {
    notices.nothing_to_remove = false;
    print_at(screen, 20, 18, "There were no area configurations to remove.");
  }
}

// The reader is dropped at once; only whether the open succeeds matters. A DosError of whatever
// kind counts as not readable, so a file that exists but is refused is treated like an absent one.
bool can_be_read(FileSystem& fs, const char* name) {
  try {
    TextReader::open(fs, name);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace

bool area_list_available(FileSystem& fs) {
  return can_be_read(fs, kAreaWorkFileName) || can_be_read(fs, kConfigFileName);
}

void draw_main_menu(Tool& tool) {
  Screen& screen = tool.screen;
  // Set before the clear because the cleared cells take the current colour.
  screen.set_colour(kBarColour, 0);
  screen.clear();
  draw_title_line(screen, 1, 6, " Dromlex Configuration File -  Creation/Maintenance Utility ");
  draw_title_line(screen, 3, 7, " Version 1.00 for Linux, settings and file areas ");
  draw_frame(screen);
  draw_options(screen);
  draw_notices(screen, tool.notices);
}

ToolNext main_menu(Tool& tool) {
  // Drawn once, outside the loop: an ignored key leaves the screen, and a notice on it, as they
  // are.
  draw_main_menu(tool);
  for (;;) {
    Key key = tool.keyboard.wait();
    if (key.is(SpecialKey::f1)) return ToolNext::settings_editor;
    if (key.is(SpecialKey::f2)) {
      // The files are tested at the moment of the key press, not when the menu is drawn. Without
      // either file the result sends the caller back to the menu, and that next drawing shows the
      // notice.
      return area_list_available(tool.fs) ? ToolNext::area_list : ask_for_config_first(tool);
    }
    if (key.is(SpecialKey::f3)) return ToolNext::dos_shell;
    if (key.is(SpecialKey::f4)) return ToolNext::quit;
  }
}

void show_farewell(Tool& tool) {
  Screen& screen = tool.screen;
  screen.set_colour(7, 0);
  screen.clear();
  // Printed without a locate, so it depends on the clear leaving the cursor in the top left
  // corner.
  screen.print_line("Thanks for using Dromlex!");
}

}  // namespace dromlex
