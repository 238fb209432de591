/*
 * Draws a three-line notice on a cleared screen, setting the colour before the clear and taking
 * the last advice line from the caller.
 */
#include "processor/files/unpacker_failure.h"

#include <string>

namespace dromlex {

void show_unpacker_failure(Run& run, std::string_view unpacker, std::string_view second_advice_line) {
  Screen& screen = run.screen;
  screen.set_colour(7);
  screen.clear();
  screen.print_line("There was a problem executing " + std::string(unpacker));
  screen.print_line("Please make sure that your decompression program resides in the");
  screen.print_line(second_advice_line);
}

}  // namespace dromlex
