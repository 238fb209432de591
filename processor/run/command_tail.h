#pragma once
// The command tail: what follows the program's name on its command line.

#include <string>
#include <string_view>

namespace dromlex {

// The arguments after the program name joined by single blanks, as the
// command line held them.
std::string command_tail(int argc, const char* const* argv);

// The activity log's path as the tail gives it: leading blanks removed, the
// letters a to z upper-cased, trailing blanks kept. Empty for a tail of
// blanks only.
std::string log_path_from_tail(std::string_view tail);

// True when the tail names the configuration utility: the word "setup" in
// any case, blanks around it ignored.
bool is_setup_tail(std::string_view tail);

// True when a word of the tail (blanks between words) begins with "-": an
// option such as --help, never a DOS path. dromlex then shows its usage
// screen instead of taking the tail as the log path.
bool tail_has_option(std::string_view tail);

}  // namespace dromlex
