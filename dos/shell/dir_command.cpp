#include "dos/shell/dir_command.h"

#include <sys/stat.h>

#include <cstdint>

#include "dos/fs/dos_name.h"
#include "dos/fs/path_argument.h"

namespace dromlex {
namespace {

// A stable serial number per drive, from its host root.
std::uint32_t volume_serial(const std::string& host_root) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : host_root) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::time_t modified_time(const std::string& host_path) {
  struct stat st{};
  return stat(host_path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// "." and ".." belong to every directory but a drive root; they match only
// a pattern that matches every name.
void add_dot_entries(const PathArgument& where, std::string_view pattern,
                     std::vector<DosFileSystem::Entry>& entries) {
  bool root = where.dos_dir.size() <= 3;
  if (root || to_fcb_form(pattern) != std::string(11, '?')) return;
  std::string parent = where.host_dir + "/..";
  entries.insert(entries.begin(), {{".", where.host_dir, true, 0, modified_time(where.host_dir)},
                                   {"..", parent, true, 0, modified_time(parent)}});
}

// Splits the arguments into the one path and the switches; false (after
// the message) for a switch or a second path.
bool single_path(const CommandContext& context, const std::vector<std::string>& args,
                 std::string& path) {
  for (const std::string& arg : args) {
    if (arg[0] == '/') {
      context.error("Invalid switch - " + arg);
      return false;
    }
    if (!path.empty()) {
      context.error("Too many parameters - " + arg);
      return false;
    }
    path = arg;
  }
  return true;
}

}  // namespace

void run_dir(CommandContext& context, const std::vector<std::string>& args) {
  DosFileSystem::ReadingOnly listing(context.fs);
  std::string path;
  if (!single_path(context, args, path)) return;
  std::optional<PathArgument> where = resolve_pattern_argument(context.fs, path);
  if (!where) {
    context.error("Path not found");
    return;
  }
  std::string pattern = where->name;
  if (has_wildcards(pattern) && pattern.find('.') == std::string::npos) pattern += ".*";

  std::vector<DosFileSystem::Entry> entries = context.fs.list(where->host_dir, pattern);
  add_dot_entries(*where, pattern, entries);
  char drive = where->dos_dir[0];
  context.output.write(listing_header(drive, where->dos_dir, volume_serial(context.fs.host_root(drive))));
  if (entries.empty()) {
    context.error("File not found");
    return;
  }
  std::uint64_t bytes = 0;
  std::string text;
  for (const DosFileSystem::Entry& entry : entries) {
    text += listing_entry(entry.name, entry.is_directory, entry.size, entry.modified,
                          context.listing_style);
    bytes += entry.size;
  }
  text += listing_summary(entries.size(), bytes, context.listing_style);
  text += listing_free(context.fs.free_bytes(where->host_dir), context.listing_style);
  context.output.write(text);
}

}  // namespace dromlex
