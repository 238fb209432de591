/*
 * Copies one file, or the files a pattern matches, through the file system object in the command
 * context. run_copy collects the source files first, then resolves the target, and checks the pair
 * for conflicts before it copies anything. The loop asks target_path for each new name and stops
 * at the first failure. Errors go through context.error, and the count line comes last whether or
 * not the copying succeeded.
 */
#include "dos/shell/copy_command.h"

#include <cstdio>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

std::string copied_line(std::size_t count) {
  char text[48];
  std::snprintf(text, sizeof text, "%9zu file(s) copied", count);
  return text;
}

// Where the copies go: an existing directory (empty name: the same names),
// or a directory and a name or pattern.
std::optional<PathArgument> resolve_target(FileSystem& fs, const std::string& arg) {
  // The directory reading is tried first, so an existing directory named without a trailing
  // backslash receives the copies instead of being taken for a file name.
  if (std::optional<PathArgument> dir = resolve_directory_argument(fs, arg.empty() ? "." : arg)) {
    return dir;
  }
  return resolve_path_argument(fs, arg);
}

// The DOS path the copy of `name` goes to, or nullopt (after the message)
// when the name is no valid DOS name or a directory holds it.
std::optional<std::string> target_path(const CommandContext& context, const PathArgument& target,
                                       const std::string& name) {
  // With the target *.old, FILE_ID.DIZ becomes FILE_ID.OLD; a plain target name is only put into
  // upper case.
  std::string new_name = target.name.empty() ? name
                         : has_wildcards(target.name)
                             ? rename_by_pattern(name, target.name)
                             : to_upper_ascii(target.name);
  if (!is_valid_dos_name(new_name)) {
    context.error("Invalid filename - " + new_name);
    return std::nullopt;
  }
  std::string path = dos_join(target.dir, new_name);
  if (context.fs.kind(path) == EntryKind::directory) {
    context.error(std::string(kAccessDenied) + " - " + new_name);
    return std::nullopt;
  }
  return path;
}

}  // namespace

void run_copy(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 2)) return;
  std::size_t copied = 0;
  std::optional<PathArgument> source = resolve_path_argument(context.fs, args[0]);
  std::vector<ListedEntry> files;
  if (source && !source->name.empty()) {
    for (ListedEntry& entry : context.fs.list(source->path())) {
      // Directories that match are dropped, so a pattern matching nothing but directories ends as
      // "File not found".
      if (!entry.is_directory) files.push_back(std::move(entry));
    }
  }
  std::optional<PathArgument> target = resolve_target(context.fs, args.size() > 1 ? args[1] : "");
  bool wildcards = source && has_wildcards(source->name);
  // An unresolved source also leaves the list empty, so this test must come first: the branches
  // below use source without checking it again.
  if (files.empty()) {
    context.error("File not found - " + args[0]);
  } else if (!target) {
    context.error("Path not found");
  } else if (wildcards && !target->name.empty() && !has_wildcards(target->name)) {
    // The pattern itself decides, even when it matched just one file.
    context.error("Cannot copy several files into one file - " + target->name);
  } else {
    for (const ListedEntry& file : files) {
      std::optional<std::string> to = target_path(context, *target, file.name);
      if (!to) break;
      std::string from = dos_join(source->dir, file.name);
      // The status of both entries is compared, not the spelling of the paths, so file.zip and
      // C:\BBS\FILE.ZIP can be recognized as one file.
      if (same_entry(context.fs.status(from), context.fs.status(*to), EntryKind::file)) {
        context.error("File cannot be copied onto itself");
        break;
      }
      if (wildcards) context.print(from);
      try {
        context.fs.copy_file(from, *to);
      } catch (const DosError& failure) {
        context.error(failure.what());
        // Files copied before the failure stay and are counted.
        break;
      }
      ++copied;
    }
  }
  context.print(copied_line(copied));
}

}  // namespace dromlex
