#include "dos/shell/rename_command.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "dos/fs/dos_name.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/path_argument.h"

namespace dromlex {
namespace {

constexpr const char* kDuplicate = "Duplicate file name or file not found";

// Renames `from` to `to` unless `to` exists; false when it exists or the
// host refuses.
bool rename_without_replacing(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

void run_rename(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 2, 2)) return;
  const std::string& target = args[1];
  if (target.find_first_of("\\/:") != std::string::npos) {
    context.error("Invalid parameter - " + target);
    return;
  }
  std::optional<PathArgument> source;
  std::vector<DosFileSystem::Entry> entries;
  {
    DosFileSystem::ReadingOnly looking(context.fs);
    source = resolve_path_argument(context.fs, args[0]);
    if (source) entries = context.fs.list(source->host_dir, source->name);
  }
  if (!source) {
    context.error("Path not found");
    return;
  }
  bool renamed_any = false;
  // Each lookup of a new name hands its path out as for a change: the
  // rename after it is seen by the next lookup.
  for (const DosFileSystem::Entry& entry : entries) {
    if (entry.is_directory) continue;
    std::string new_name = rename_by_pattern(entry.name, target);
    if (!is_valid_dos_name(new_name) || context.fs.find_entry(source->host_dir, new_name) ||
        !rename_without_replacing(entry.host_path, host_join(source->host_dir, new_name))) {
      context.error(kDuplicate);
      return;
    }
    renamed_any = true;
  }
  if (!renamed_any) context.error(kDuplicate);
}

}  // namespace dromlex
