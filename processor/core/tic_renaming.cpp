/*
 * Builds the new name of a TIC, shows it, has REN carry it out and words a refusal. The extension
 * shown and the pattern given to REN arrive separately, so a caller must keep them in agreement.
 */
#include "processor/core/tic_renaming.h"

#include "dos/fs/dos_name.h"
#include "processor/core/screen_layout.h"
#include "processor/core/text_range.h"

namespace dromlex {

std::string renamed_tic_name(std::string_view tic_name, std::string_view extension) {
  return characters(tic_name, 1, 8) + "." + std::string(extension);
}

void show_renaming(Run& run, std::string_view new_name) {
  show_pieces(run, 18, 21,
              {{15, "Renaming "}, {14, run.tic.tic_name}, {15, " to "}, {14, new_name}});
}

bool rename_tic(Run& run, std::string_view pattern) {
  const std::string& tic_name = run.tic.tic_name;
  const std::string new_name = rename_by_pattern(drop_blanks_before_dot(tic_name), pattern);
  // Without this look, a TIC already gone beside an older file of the new name would pass the test
  // below as renamed. REN's own result is not used.
  if (run.fs.status(tic_name).kind == EntryKind::missing) return false;  // gone: nothing to rename
  run.shell.run_command("ren " + tic_name + " " + std::string(pattern));
  // REN leaves a directory of that name as it is.
  return run.fs.status(tic_name).kind == EntryKind::missing && run.fs.status(new_name).kind == EntryKind::file;
}

std::string refused_rename_text(std::string_view tic_name, std::string_view new_name) {
  return "Could not rename " + std::string(tic_name) + " to " + std::string(new_name) + "; it stays as it is.";
}

}  // namespace dromlex
