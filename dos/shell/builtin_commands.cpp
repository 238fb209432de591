/*
 * Maps each command name to the function that runs it; names that mean the same, such as MD and
 * MKDIR, share one function.
 */
#include "dos/shell/builtin_commands.h"

#include <string_view>

#include "dos/shell/copy_command.h"
#include "dos/shell/delete_command.h"
#include "dos/shell/dir_command.h"
#include "dos/shell/directory_commands.h"
#include "dos/shell/rename_command.h"
#include "dos/shell/text_commands.h"

namespace dromlex {
namespace {

struct NamedCommand {
  std::string_view name;
  FileCommand run;
};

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

// Compares exactly, so the name must already be in upper case. On nullptr the interpreter tries
// its own commands and then programs outside.
FileCommand find_file_command(std::string_view name) {
  for (const NamedCommand& command : kCommands) {
    if (command.name == name) return command.run;
  }
  return nullptr;
}

}  // namespace dromlex
