#include "config_tool/area_removal.h"

#include <string>
#include <vector>

#include "common/dos_error.h"
#include "config_tool/area_editor.h"
#include "config_tool/area_list_file.h"

namespace dromlex {
namespace {

constexpr int kItemColour = 14;      // yellow
constexpr int kQuestionColour = 12;  // light red
constexpr int kAnswerColour = 15;    // bright white

// The entry's items, each on a line of its own; an entry cut short by the
// end of the file shows its missing items as empty lines.
void show_entry(Screen& screen, const AreaEntry& entry, bool with_uploader) {
  screen.set_colour(kItemColour, 0);
  screen.print_line("");
  for (const std::string& item : area_entry_lines(entry, with_uploader)) screen.print_line(item);
  screen.print_line("");
}

// Waits for Y or N (either case); every other key is ignored.
char ask_delete(Tool& tool) {
  tool.screen.set_colour(kQuestionColour, 0);
  tool.screen.print("Delete this Entry (Y/N)? ");
  for (;;) {
    const char answer = yes_no_answer(tool.keyboard.wait());
    if (answer != 0) {
      tool.screen.set_colour(kAnswerColour, 0);
      tool.screen.print_line(std::string(1, answer));
      return answer;
    }
  }
}

void show_write_failure(Tool& tool, const DosError& failure) {
  tool.screen.set_colour(kQuestionColour, 0);
  tool.screen.print_line("");
  tool.screen.print_line(failure.what());
  tool.screen.beep();
  tool.keyboard.wait();
}

}  // namespace

ToolNext remove_areas(Tool& tool) {
  tool.screen.set_colour(kItemColour, 0);
  tool.screen.clear();
  std::optional<StoredAreaList> list;
  try {
    list = read_stored_area_list(tool.fs);
  } catch (const DosError&) {
    return ask_for_config_first(tool);
  }
  if (!list) {
    tool.area_values = AreaEntry{};
    tool.notices.nothing_to_remove = true;
    return ToolNext::menu;
  }
  std::vector<bool> keep;
  for (const TextLines& items : list->entries) {
    tool.area_values = to_area_entry(items, list->with_uploader);
    show_entry(tool.screen, tool.area_values, list->with_uploader);
    keep.push_back(ask_delete(tool) == 'N');
  }
  tool.area_values = AreaEntry{};
  try {
    write_kept_entries(tool.fs, *list, keep, tool.board_lock);
  } catch (const DosError& failure) {
    show_write_failure(tool, failure);
    return ToolNext::menu;
  }
  if (list->entries.empty()) tool.notices.nothing_to_remove = true;
  return ToolNext::menu;
}

}  // namespace dromlex
