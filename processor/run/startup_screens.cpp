/*
 * Draws fixed texts at fixed rows on a cleared screen, and prints a failure's description wherever
 * the cursor stands.
 */
#include "processor/run/startup_screens.h"

#include <string_view>
#include <utility>

namespace dromlex {

void show_usage_screen(Screen& screen) {
  // Each pair is a screen row and its text; the rows not named, such as 6, 7 and 12, stay blank.
  static constexpr std::pair<int, std::string_view> kLines[] = {
      {5, "Error on Command Line ..."},
      {8, "You -must- enter a full drive:path\\filename"},
      {9, "                     for the log Dromlex will write ..."},
      {10, "                   - OR -"},
      {11, "    Enter `setup' to create/edit Dromlex.Cfg."},
      {13, "(Example) Dromlex C:\\Logs\\Dromlex.Log"},
      {14, "(Example) Dromlex setup"},
  };
  screen.set_colour(7);
  screen.clear();
  for (const auto& [row, text] : kLines) {
    screen.locate(row, 1);
    screen.print_line(text);
  }
}

void show_configuration_screen(Screen& screen) {
  screen.set_colour(7);
  screen.clear();
  screen.locate(5, 1);
  // The sentence is printed in three pieces because the colour changes within the row: 15, then 14
  // for "-not-", then 15 again.
  screen.set_colour(15);
  screen.print("DROMLEX.CFG was ");
  screen.set_colour(14);
  screen.print("-not- ");
  screen.set_colour(15);
  screen.print_line("found in the current directory!");
  screen.locate(7, 1);
  screen.set_colour(7);
  screen.print_line("Please refer to DROMLEX.DOC to correct.");
}

void show_failure_description(Screen& screen, std::string_view description) {
  // A cursor past column 1 means a row was left unfinished; ending it first keeps the description
  // from being appended to that text.
  if (screen.cursor_col() != 1) screen.print_line("");
  screen.set_colour(7);
  screen.print_line(description);
}

}  // namespace dromlex
