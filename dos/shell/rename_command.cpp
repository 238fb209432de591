/*
 * Checks the parameters, resolves the source to one directory and a pattern, then renames the
 * listed files one by one. Each earlier check gives its own message and returns before a file is
 * touched.
 */
#include "dos/shell/rename_command.h"

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

constexpr const char* kDuplicate = "Duplicate file name or file not found";

}  // namespace

void run_rename(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 2, 2)) return;
  const std::string& target = args[1];
  // The new name is joined to the source's directory, so a target with a path of its own has no
  // meaning here.
  if (target.find_first_of("\\/:") != std::string::npos) {
    context.error("Invalid parameter - " + target);
    return;
  }
  std::optional<PathArgument> source = resolve_path_argument(context.fs, args[0]);
  if (!source) {
    context.error("Path not found");
    return;
  }
  bool renamed_any = false;
  for (const ListedEntry& entry : context.fs.list(source->path())) {
    if (entry.is_directory) continue;
    std::string new_name = rename_by_pattern(entry.name, target);
    if (!is_valid_dos_name(new_name)) {
      context.error(kDuplicate);
      return;
    }
    try {
      // Never replaces: a file of the new name is a duplicate.
      context.fs.rename(dos_join(source->dir, entry.name), dos_join(source->dir, new_name));
    } catch (const DosError&) {
      context.error(kDuplicate);
      return;
    }
    renamed_any = true;
  }
  // Also reached when the pattern matched only directories, since the loop skips those.
  if (!renamed_any) context.error(kDuplicate);
}

}  // namespace dromlex
