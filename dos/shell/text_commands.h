#pragma once
// The text commands: TYPE and the parts of ECHO that need no interpreter
// state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

// TYPE file: the file's bytes up to its end or the first Ctrl-Z.
// "File not found - X" when there is no such file.
void run_type(CommandContext& context, const std::vector<std::string>& args);

// "ECHO ON" / "ECHO OFF" (any case, blanks around): the new echo state.
// nullopt for any other tail.
std::optional<bool> echo_switch(std::string_view tail);

// True for "ECHO" alone (a tail of blanks), which reports the state.
bool echo_reports_state(std::string_view tail);

// The line ECHO prints for `tail`: the one character after the word is
// skipped ("echo 5 " prints "5 ", "echo." an empty line), then CR LF.
std::string echo_line(std::string_view tail);

// "ECHO is on" / "ECHO is off", with CR LF.
std::string echo_state_line(bool on);

}  // namespace dromlex
