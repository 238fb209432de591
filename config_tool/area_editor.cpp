/*
 * Draws the choice screen once, then reads keys until one of them leads elsewhere: F9 and F10 run
 * a dialogue and hand back its result, F1 to F4 only name the next screen. Two small helpers stand
 * beside it, one for Y/N questions and one that sends the user back to the menu with a notice.
 */
#include "config_tool/area_editor.h"

#include <string>

#include "common/text_case.h"
#include "config_tool/area_adding.h"
#include "config_tool/area_removal.h"

namespace dromlex {
namespace {

constexpr int kBlue = 1;
constexpr int kLightGrey = 7;

void draw_choice_screen(Screen& screen) {
  screen.set_colour(kBlue, 0);
  screen.clear();
  screen.set_colour(kBlue, kLightGrey);
  screen.locate(6, 10);
  screen.print(" Do you want to: ");
  screen.set_colour(kLightGrey, 0);
  screen.locate(8, 17);
  screen.print("Add to the Area Configuration List (F9)  - or -");
  screen.locate(10, 17);
  screen.print("Remove from the Area Configuration List (F10)");
}

}  // namespace

ToolNext run_area_editor(Tool& tool) {
  draw_choice_screen(tool.screen);
  // The screen is drawn before the loop, so an ignored key leaves it as it stands.
  for (;;) {
    switch (tool.keyboard.wait().special) {
      case SpecialKey::f9:
        return add_areas(tool);
      case SpecialKey::f10:
        return remove_areas(tool);
      case SpecialKey::f1:
        return ToolNext::settings_editor;
      case SpecialKey::f2:
        return ToolNext::area_list;
      case SpecialKey::f3:
        return ToolNext::dos_shell;
      case SpecialKey::f4:
        return ToolNext::quit;
      default:
        break;  // every other key is ignored
    }
  }
}

char yes_no_answer(const Key& key) {
  if (!key.is_character()) return 0;
  const char answer = to_upper_ascii(std::string(1, static_cast<char>(key.ch)))[0];
  return answer == 'Y' || answer == 'N' ? answer : 0;
}

ToolNext ask_for_config_first(Tool& tool) {
  tool.screen.beep();
  // Only a flag is set here; nothing is printed.
  tool.notices.create_first = true;
  return ToolNext::menu;
}

}  // namespace dromlex
