/*
 * Carries out CD, MD, RD and the drive change on context.fs, which keeps the current drive and a
 * current directory per drive. The first three check the argument count with context.takes, then
 * turn a DosError from the change itself into DOS messages. A change that succeeds prints nothing.
 */
#include "dos/shell/directory_commands.h"

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

bool is_bare_drive(const std::string& arg) { return arg.size() == 2 && arg[1] == ':'; }

}  // namespace

void run_change_directory(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 0, 1)) return;
  if (args.empty()) {
    context.print(context.fs.current_directory());
    return;
  }
  if (is_bare_drive(args[0])) {
    context.print(context.fs.current_directory_on(args[0][0]));
    return;
  }
  // Testing the drive first lets "cd X:\" report the drive instead of "Invalid directory"; a path
  // without a letter is on the current drive.
  if (!context.fs.has_drive(args[0].size() > 1 && args[0][1] == ':' ? args[0][0]
                                                                    : context.fs.current_drive())) {
    context.error(kInvalidDrive);
    return;
  }
  try {
    context.fs.change_directory(args[0]);
  } catch (const DosError&) {
    context.error("Invalid directory");
  }
}

void run_make_directory(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 1)) return;
  std::optional<PathArgument> where = resolve_path_argument(context.fs, args[0]);
  // A missing parent, a name DOS does not allow and a failed make_directory all end at the one
  // message below.
  if (where && is_valid_dos_name(where->name)) {
    try {
      context.fs.make_directory(where->path());
      return;
    } catch (const DosError&) {
    }
  }
  context.error("Unable to create directory");
}

void run_remove_directory(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 1)) return;
  std::string dos_path = context.fs.absolute(args[0]);
  // Absolute paths make "rd ." in C:\BBS compare as C:\BBS. The letter comes from the path, since
  // D has a current directory even while C is current.
  if (dos_path == context.fs.current_directory_on(dos_path[0])) {
    context.error("Attempt to remove current directory - " + args[0]);
    return;
  }
  try {
    context.fs.remove_directory(dos_path);
  } catch (const DosError&) {
    context.error("Invalid path, not directory,");
    context.error("or directory not empty");
  }
}

void run_drive_change(CommandContext& context, char drive) {
  if (!context.fs.has_drive(drive)) {
    context.error(kInvalidDrive);
    return;
  }
  context.fs.set_current_drive(drive);
}

}  // namespace dromlex
