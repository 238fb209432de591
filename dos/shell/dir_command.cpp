/*
 * Prints a directory listing for at most one path. run_dir separates the path from the switches,
 * resolves it to a directory and pattern, lists the matches and adds the dot entries. The line
 * formats come from the listing functions, all given the context's style. The header is written
 * before the check for an empty result, so it appears even when nothing matches.
 */
#include "dos/shell/dir_command.h"

#include <cstdint>

#include "dos/fs/dos_name.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

// "." and ".." belong to every directory but a drive root; they match only
// a pattern that matches every name.
void add_dot_entries(FileSystem& fs, const PathArgument& where, std::string_view pattern,
                     std::vector<ListedEntry>& entries) {
  bool root = where.dir.size() <= 3;
  if (root || to_fcb_form(pattern) != std::string(11, '?')) return;
  auto modified = [&](const std::string& dir) { return fs.status(dir).modified.tv_sec; };
  // Both go in front of the listed entries, with size 0, so they raise the count but not the byte
  // total.
  entries.insert(entries.begin(), {{".", true, 0, modified(where.dir)},
                                   {"..", true, 0, modified(dos_join(where.dir, ".."))}});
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
    // A path already stored means this is the second one.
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
  std::string path;
  if (!single_path(context, args, path)) return;
  std::optional<PathArgument> where = resolve_pattern_argument(context.fs, path);
  if (!where) {
    context.error("Path not found");
    return;
  }
  std::string pattern = where->name;
  // "FOO*" becomes "FOO*.*", while "README" and "*.TIC" stay as they are.
  if (has_wildcards(pattern) && pattern.find('.') == std::string::npos) pattern += ".*";

  std::vector<ListedEntry> entries = context.fs.list(dos_join(where->dir, pattern));
  add_dot_entries(context.fs, *where, pattern, entries);
  char drive = where->dir[0];
  context.output.write(listing_header(drive, where->dir, context.fs.volume_serial(drive)));
  if (entries.empty()) {
    context.error("File not found");
    return;
  }
  std::uint64_t bytes = 0;
  std::string text;
  for (const ListedEntry& entry : entries) {
    text += listing_entry(entry.name, entry.is_directory, entry.size, entry.modified,
                          context.listing_style);
    bytes += entry.size;
  }
  // The count includes directories and dot entries, though the line says "file(s)".
  text += listing_summary(entries.size(), bytes, context.listing_style);
  text += listing_free(context.fs.free_bytes(where->dir), context.listing_style);
  context.output.write(text);
}

}  // namespace dromlex
