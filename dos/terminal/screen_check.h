#pragma once
// The picture and key echo of the screencheck program, which shows whether
// a terminal displays the screen and delivers the keys as the programs
// expect. Kept here so that tests can build the same picture in memory and
// compare it with what a terminal shows.

#include <functional>

#include "common/keyboard.h"
#include "common/screen.h"

namespace dromlex {

// Row on which each key read is echoed, and the row of the line entry.
inline constexpr int kKeyEchoRow = 23;
inline constexpr int kLineEchoRow = 25;

// Clears the screen and draws: row 1 a banner framed by 219 178 177 176
// in colour 9, its title in 15 on 1; row 3 the characters 176, 177, 178, 219
// and 215 with their numbers; rows 5 to 20 every colour pair, foreground
// 0-15 by row and background 0-7 by column, as "FF/B"; row 22 the
// instructions.
void draw_check_picture(Screen& screen);

// Shows key number `count` on the echo row, as "Key 3: F1".
void echo_key(Screen& screen, int count, const Key& key);

// Runs the check: draws the picture, then echoes every key until Q or q.
// E opens a line entry on row 24 (colour 14) and shows the entered text
// between brackets on row 25. P calls `outside_program` when there is one
// (the program hands the terminal to an outside program and takes it
// back).
void run_screen_check(Screen& screen, Keyboard& keyboard,
                      const std::function<void()>& outside_program = {});

}  // namespace dromlex
