#pragma once
// A renderer for the in-memory Screen that tells what it was told: every
// notification as a line of text, in order, and the beeps counted. Attach
// it with screen.set_renderer(&renderer), or give the screen to its
// constructor.

#include <string>
#include <vector>

#include "common/screen.h"

namespace dromlex::testing {

class RecordingRenderer : public ScreenRenderer {
 public:
  RecordingRenderer() = default;
  // Watches `screen` from now on; it must outlive the registration.
  explicit RecordingRenderer(Screen& screen) { screen.set_renderer(this); }

  void cells_changed(int row, int col, int count) override {
    events.push_back("cells " + std::to_string(row) + "," + std::to_string(col) + "+" +
                     std::to_string(count));
  }
  void screen_changed() override { events.push_back("screen"); }
  void cursor_moved(int row, int col) override {
    events.push_back("cursor " + std::to_string(row) + "," + std::to_string(col));
  }
  void beep() override {
    events.push_back("beep");
    ++beeps;
  }

  // "cells ROW,COL+COUNT", "screen", "cursor ROW,COL" and "beep".
  std::vector<std::string> events;
  int beeps = 0;
};

}  // namespace dromlex::testing
