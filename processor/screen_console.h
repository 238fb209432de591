#pragma once
// The console of the command interpreter when dromlex's output is not a
// terminal (a mailer, cron, a test): command output lands in the Screen
// model only, as it would on the screen's row 16 and below.

#include <string_view>

#include "common/screen.h"
#include "dos/program_output.h"

namespace dromlex {

class ScreenConsole : public Console {
 public:
  explicit ScreenConsole(Screen& screen) : screen_(screen) {}
  void write(std::string_view text) override { screen_.write_console(text); }

 private:
  Screen& screen_;
};

}  // namespace dromlex
