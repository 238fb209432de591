#include "dos/shell/copy_command.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/path_argument.h"

namespace dromlex {
namespace {

std::string copied_line(std::size_t count) {
  char text[48];
  std::snprintf(text, sizeof text, "%9zu file(s) copied", count);
  return text;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Where the copies go: an existing directory (empty name: the same names),
// or a directory and a name or pattern.
std::optional<PathArgument> resolve_target(const DosFileSystem& fs, const std::string& arg) {
  std::string dir = arg.empty() ? "." : arg;
  if (!has_wildcards(dir)) {
    if (std::optional<std::string> host_dir = fs.host_directory(dir)) {
      return PathArgument{*host_dir, fs.absolute(dir), ""};
    }
  }
  return resolve_path_argument(fs, arg);
}

// Where the copy of a file goes: its host path and its DOS name.
struct CopyTarget {
  std::string host_path;
  std::string name;
};

// Where the copy of `name` goes, or nullopt (after the message) when the
// name is no valid DOS name or a directory holds it.
std::optional<CopyTarget> target_path(const CommandContext& context, const PathArgument& target,
                                      const std::string& name) {
  std::string new_name = target.name.empty() ? name
                         : has_wildcards(target.name)
                             ? rename_by_pattern(name, target.name)
                             : to_upper_ascii(target.name);
  if (!is_valid_dos_name(new_name)) {
    context.error("Invalid filename - " + new_name);
    return std::nullopt;
  }
  std::optional<std::string> existing = context.fs.find_entry(target.host_dir, new_name);
  if (existing && host_kind(*existing, true) != HostKind::regular) {
    context.error(std::string(kAccessDenied) + " - " + new_name);
    return std::nullopt;
  }
  return CopyTarget{existing ? *existing : host_join(target.host_dir, new_name), new_name};
}

}  // namespace

void run_copy(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 2)) return;
  // Host paths only find and compare files here; the copies go through the
  // file seam.
  DosFileSystem::ReadingOnly looking(context.fs);
  std::size_t copied = 0;
  std::optional<PathArgument> source = resolve_path_argument(context.fs, args[0]);
  std::vector<DosFileSystem::Entry> files;
  if (source && !source->name.empty()) {
    for (DosFileSystem::Entry& entry : context.fs.list(source->host_dir, source->name)) {
      if (!entry.is_directory) files.push_back(std::move(entry));
    }
  }
  std::optional<PathArgument> target = resolve_target(context.fs, args.size() > 1 ? args[1] : "");
  bool wildcards = source && has_wildcards(source->name);
  if (files.empty()) {
    context.error("File not found - " + args[0]);
  } else if (!target) {
    context.error("Path not found");
  } else if (wildcards && !target->name.empty() && !has_wildcards(target->name)) {
    context.error("Cannot copy several files into one file - " + target->name);
  } else {
    for (const DosFileSystem::Entry& file : files) {
      std::optional<CopyTarget> to = target_path(context, *target, file.name);
      if (!to) break;
      if (same_file(file.host_path, to->host_path)) {
        context.error("File cannot be copied onto itself");
        break;
      }
      if (wildcards) context.print(dos_join(source->dos_dir, file.name));
      try {
        context.files.copy_file(dos_join(source->dos_dir, file.name), dos_join(target->dos_dir, to->name));
      } catch (const DosError& failure) {
        context.error(failure.what());
        break;
      }
      ++copied;
    }
  }
  context.print(copied_line(copied));
}

}  // namespace dromlex
