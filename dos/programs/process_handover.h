#pragma once
// Handing this process over to another host program (dromlex setup starting
// the configuration utility in its place).

#include <string>

namespace dromlex {

// True when `path` is a host program this process may start.
bool is_startable_program(const std::string& path);

// Replaces this process by the host program `path`, started as `name` with
// no other argument, in the same working directory and terminal. Returns
// only when that fails, with the host's description of the failure.
std::string replace_process_with(const std::string& path, const std::string& name);

}  // namespace dromlex
