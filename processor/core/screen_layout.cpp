#include "processor/core/screen_layout.h"

#include <string>

#include "processor/core/activity_log.h"

namespace dromlex {

namespace {

// Full block, dark, medium and light shade (code page 437), and back.
constexpr std::string_view kLeftBar = "\xDB\xB2\xB1\xB0";
constexpr std::string_view kRightBar = "\xB0\xB1\xB2\xDB";

constexpr std::string_view kTitle = " Dromlex --- Version 1.20 ";
constexpr std::string_view kSubtitle = " FidoNet .TIC File Processor for RemoteAccess BBS ";

// One of the two mode lines: bars and text at their columns, and the log line.
struct ModeLine {
  int left_bar_col;
  int text_col;
  int right_bar_col;
  std::string_view text;
  std::string_view log_message;
};

constexpr ModeLine kDeleteMode{
    4, 9, 72, "DELETE MODE: Files and .TICs will be deleted after processing.",
    "  !! DELETE MODE: Files and .TICs are deleted after processing."};
constexpr ModeLine kCopyMode{
    2, 7, 74, "COPY MODE: Files/.TICs stay in inbound directory after processing.",
    "  !! COPY MODE: Files/.TICs stay in inbound directory after processing."};

// A title between bars: left bar at `col`, the title from col + 4, the right
// bar straight after it.
void draw_title(Screen& screen, int row, int col, int bar_colour, std::string_view title) {
  screen.locate(row, col);
  screen.set_colour(bar_colour);
  screen.print(kLeftBar);
  screen.set_colour(15);
  screen.print(title);
  screen.set_colour(bar_colour);
  screen.print(kRightBar);
}

}  // namespace

void draw_banner(Run& run) {
  Screen& screen = run.screen;
  screen.clear();
  draw_title(screen, 1, 20, 1, kTitle);
  draw_title(screen, 3, 11, 4, kSubtitle);
  screen.locate(4, 1);
  screen.set_colour(11);
  screen.print(std::string(79, '_'));
}

void show_mode_line(Run& run) {
  const ModeLine& mode = run.settings.file_mode == "DELETE" ? kDeleteMode : kCopyMode;
  show_pieces(run, 15, mode.left_bar_col, {{14, kLeftBar}});
  show_pieces(run, 15, mode.text_col, {{3, mode.text}});
  show_pieces(run, 15, mode.right_bar_col, {{14, kRightBar}});
  run.screen.print_line("");
  if (!run.mode_logged) {
    log_entry(run, LogLevel::always, mode.log_message);
    run.mode_logged = true;
  }
}

void show_pieces(Run& run, int row, int col, std::initializer_list<Piece> pieces) {
  run.screen.locate(row, col);
  for (const Piece& piece : pieces) {
    run.screen.set_colour(piece.colour);
    run.screen.print(piece.text);
  }
}

void clear_row(Run& run, int row, int blanks) {
  run.screen.locate(row, 1);
  run.screen.print_line(std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace dromlex
