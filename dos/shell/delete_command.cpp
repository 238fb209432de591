/*
 * Deletes the files that match one name or pattern. run_delete resolves the argument, asks for
 * confirmation when every name would match, then deletes entry by entry. A file that cannot be
 * deleted is reported with its name and the loop goes on.
 */
#include "dos/shell/delete_command.h"

#include <cctype>

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

// Asks the all-files question until the input answers it; true for Y.
bool confirmed(CommandContext& context) {
  context.print("All files in directory will be deleted!");
  for (;;) {
    context.output.write("Are you sure (Y/N)?");
    std::optional<std::string> line = context.input.read_line();
    // Piped or redirected answers are echoed, so a capture reads like a typed dialogue.
    if (!context.input.is_terminal()) context.output.write(line ? *line + "\r\n" : "\r\n");
    if (!line) return false;
    std::size_t first = line->find_first_not_of(' ');
    if (first == std::string::npos) continue;
    char answer = static_cast<char>(std::toupper(static_cast<unsigned char>((*line)[first])));
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

}  // namespace

void run_delete(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 1)) return;
  std::optional<PathArgument> where = resolve_pattern_argument(context.fs, args[0]);
  if (!where) {
    context.error(kPathNotFound);
    return;
  }
  if (to_fcb_form(where->name) == std::string(11, '?') && !confirmed(context)) return;
  bool found = false;
  for (const ListedEntry& entry : context.fs.list(where->path())) {
    if (entry.is_directory) continue;
    // Set before the deletion, so a failed one is not also reported as "File not found".
    found = true;
    try {
      context.fs.delete_file(dos_join(where->dir, entry.name));
    } catch (const DosError& failure) {
      context.error(std::string(failure.what()) + " - " + entry.name);
    }
  }
  if (!found) context.error(kFileNotFound);
}

}  // namespace dromlex
