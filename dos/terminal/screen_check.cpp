/*
 * Draws a fixed picture on the screen model, then loops over keys: each is echoed first and acted
 * on afterwards. The drawing helpers set their own position and colour before they print, so they
 * do not depend on what was drawn before. Echo and entry rows lie below the picture and are
 * cleared before each use.
 */
#include "dos/terminal/screen_check.h"

#include <string>

#include "common/line_entry.h"

namespace dromlex {

namespace {

const std::string kFrame = "\xdb\xb2\xb1\xb0";          // 219 178 177 176
const std::string kFrameReversed = "\xb0\xb1\xb2\xdb";  // 176 177 178 219

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void draw_banner(Screen& screen) {
  screen.locate(1, 20);
  screen.set_colour(9);
  screen.print(kFrame);
  screen.set_colour(15, 1);
  screen.print(" Screen and keyboard check ");
  screen.set_colour(9);
  screen.print(kFrameReversed);
}

void draw_characters(Screen& screen) {
  screen.locate(3, 1);
  screen.set_colour(7);
  for (unsigned char ch : {176, 177, 178, 219, 215}) {
    screen.print(std::to_string(ch) + " ");
    screen.print(std::string(3, static_cast<char>(ch)));
    screen.print("   ");
  }
}

void draw_colour_pairs(Screen& screen) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      // Labels are four characters wide, so a step of five leaves a gap. Pair 15/7 lands on row
      // 20, column 36.
      screen.locate(5 + fg, 1 + bg * 5);
      screen.set_colour(fg, bg);
      screen.print(two_digits(fg) + "/" + std::to_string(bg));
    }
  }
}

// Leaves the cursor at the start of the row and colour 7 set, so callers choose their colour
// afterwards.
void clear_row(Screen& screen, int row) {
  screen.set_colour(7);
  screen.locate(row, 1);
  screen.print(std::string(Screen::kCols, ' '));
  screen.locate(row, 1);
}

}  // namespace

void draw_check_picture(Screen& screen) {
  screen.set_colour(7);
  screen.clear();
  draw_banner(screen);
  draw_characters(screen);
  draw_colour_pairs(screen);
  screen.set_colour(11);
  screen.locate(22, 1);
  screen.print("Press keys to see them; E enters a line, P runs a program, Q ends.");
}

void echo_key(Screen& screen, int count, const Key& key) {
  clear_row(screen, kKeyEchoRow);
  screen.set_colour(10);
  screen.print("Key " + std::to_string(count) + ": " + key_name(key));
}

void run_screen_check(Screen& screen, Keyboard& keyboard,
                      const std::function<void()>& outside_program) {
  draw_check_picture(screen);
  for (int count = 1;; ++count) {
    Key key = keyboard.wait();
    echo_key(screen, count, key);
    // Tested after the echo, so the key that ends the check is shown too.
    if (key.is('Q') || key.is('q')) return;
    if ((key.is('P') || key.is('p')) && outside_program) outside_program();
    if (key.is('E') || key.is('e')) {
      // Removes the line entered before and puts the cursor on row 24 for the new entry.
      clear_row(screen, kKeyEchoRow + 1);
      screen.set_colour(14);
      std::string line = enter_line(screen, keyboard);
      clear_row(screen, kLineEchoRow);
      screen.set_colour(10);
      screen.print("Line: [" + line + "]");
    }
  }
}

}  // namespace dromlex
