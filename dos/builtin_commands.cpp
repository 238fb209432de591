/*
 * Maps a command name to the function that runs it, through a fixed table scanned from the top.
 */
#include "dos/builtin_commands.h"

#include <string_view>

#include "dos/copy_command.h"
#include "dos/delete_command.h"
#include "dos/dir_command.h"
#include "dos/directory_commands.h"
#include "dos/rename_command.h"
#include "dos/text_commands.h"

namespace dromlex {
namespace {

struct NamedCommand {
  std::string_view name;
  FileCommand run;
};

// A command with two names, such as DEL and ERASE, has two rows that share one function.
constexpr NamedCommand kCommands[] = {
    {"CD", run_change_directory}, {"CHDIR", run_change_directory},
    {"MD", run_make_directory},   {"MKDIR", run_make_directory},
    {"RD", run_remove_directory}, {"RMDIR", run_remove_directory},
    {"DIR", run_dir},             {"REN", run_rename},
    {"RENAME", run_rename},       {"COPY", run_copy},
    {"DEL", run_delete},          {"ERASE", run_delete},
    {"TYPE", run_type},
};

}  // namespace

// The match is exact, so the name must come in upper case; nullptr tells the caller that the table
// has no such command.
FileCommand find_file_command(std::string_view name) {
  for (const NamedCommand& command : kCommands) {
    if (command.name == name) return command.run;
  }
  return nullptr;
}

}  // namespace dromlex
