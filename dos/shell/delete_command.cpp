#include "dos/shell/delete_command.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/path_argument.h"

namespace dromlex {
namespace {

// Asks the all-files question until the input answers it; true for Y.
bool confirmed(CommandContext& context) {
  context.print("All files in directory will be deleted!");
  for (;;) {
    context.output.write("Are you sure (Y/N)?");
    std::optional<std::string> line = context.input.read_line();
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
  for (const DosFileSystem::Entry& entry : context.fs.list(where->host_dir, where->name)) {
    if (entry.is_directory) continue;
    found = true;
    if (unlink(entry.host_path.c_str()) != 0) {
      context.error(std::string(describe_errno(errno)) + " - " + entry.name);
    }
  }
  if (!found) context.error(kFileNotFound);
}

}  // namespace dromlex
