/*
 * Joins the arguments into one tail, then reads a log path, the setup word or an option from that
 * text alone.
 */
#include "processor/run/command_tail.h"

#include "common/text_case.h"

namespace dromlex {

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string log_path_from_tail(std::string_view tail) {
  const std::size_t first = tail.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return to_upper_ascii(tail.substr(first));
}

bool is_setup_tail(std::string_view tail) {
  std::string word = log_path_from_tail(tail);
  // An empty word gives npos, and npos + 1 wraps to 0, a valid place to erase from.
  word.erase(word.find_last_not_of(' ') + 1);
  return word == "SETUP";
}

bool tail_has_option(std::string_view tail) {
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (tail[i] == '-' && (i == 0 || tail[i - 1] == ' ')) return true;
  }
  return false;
}

}  // namespace dromlex
