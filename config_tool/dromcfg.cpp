/*
 * Runs the program as a loop in which each screen returns the ToolNext that picks the one after
 * it, starting with the main menu.
 */
#include "config_tool/dromcfg.h"

#include "config_tool/area_editor.h"
#include "config_tool/dos_shell.h"
#include "config_tool/main_menu.h"
#include "config_tool/settings_editor.h"

namespace dromlex {

int run_dromcfg(Tool& tool) {
  ToolNext next = ToolNext::menu;
  for (;;) {
    switch (next) {
      case ToolNext::menu:
        next = main_menu(tool);
        break;
      case ToolNext::settings_editor:
        next = SettingsEditor(tool).run();
        break;
      case ToolNext::area_list:
        // F2 in the area list editor leads here too, past the menu's test.
        next = area_list_available(tool.fs) ? run_area_editor(tool) : ask_for_config_first(tool);
        break;
      case ToolNext::dos_shell:
        next = run_dos_shell(tool);
        break;
      case ToolNext::quit:
        show_farewell(tool);
        return 0;
      case ToolNext::end:
        // Unlike quit, this leaves without the farewell, though with the same exit status.
        return 0;
    }
  }
}

}  // namespace dromlex
