/*
 * Makes, enters, verifies and removes the directory in which archives are unpacked. Claiming comes
 * first, then entering, and in_scratch_directory decides whether the entry succeeded. Removal goes
 * through the file system object rather than shell commands and checks the mark again before it
 * deletes anything. Errors do not escape as DosError from the claim, the verification or the tree
 * removal; they become an empty text, false or a step left undone.
 */
#include "processor/files/scratch_directory.h"

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"
#include "processor/core/directory_ops.h"
#include "processor/core/quiet_file_ops.h"

namespace dromlex {
namespace {

// The text of the "??" line for what claim_scratch_directory found.
std::string obstacle_text(ScratchClaim claim) {
  switch (claim) {
    case ScratchClaim::ready:
      break;
    case ScratchClaim::file_in_the_way:
      return " (a file of that name is in the way)";
    case ScratchClaim::link_in_the_way:
      return " (a symbolic link of that name is in the way)";
    case ScratchClaim::directory_in_the_way:
      return " (a directory of that name that dromlex did not make is in the way)";
  }
  return {};
}

// Removes the directory `dir` with everything DOS sees in it and what it
// does not, depth first. Failures are ignored.
void remove_tree(FileSystem& fs, const std::string& dir) {
  try {
    for (const ListedEntry& entry : fs.list(dos_join(dir, "*.*"))) {
      const std::string path = dos_join(dir, entry.name);
      if (entry.is_directory) {
        remove_tree(fs, path);
      } else {
        delete_quietly(fs, path);
      }
    }
  } catch (const DosError&) {
  }
  // Comes after the visible entries and before the directory itself, which cannot be removed while
  // anything is left in it. It also runs when the listing above failed.
  fs.remove_hidden_entries(dir);
  try {
    fs.remove_directory(dir);
  } catch (const DosError&) {
  }
}

}  // namespace

std::string scratch_directory(Run& run) {
  try {
    return run.fs.absolute(run.settings.inbound_path + "\\WRK");
  } catch (const DosError&) {
    return {};
  }
}

std::optional<std::string> make_and_enter_scratch_directory(Run& run) {
  ScratchClaim claim;
  try {
    claim = run.fs.claim_scratch_directory("WRK");
  } catch (const DosError&) {
    // An empty string is still a failure, one with no obstacle to name; only nullopt means
    // success.
    return std::string();
  }
  if (claim != ScratchClaim::ready) return obstacle_text(claim);
  if (enter_scratch_directory(run)) return std::nullopt;
  // The claim succeeded but entering did not, so the directory just claimed is taken away again.
  remove_scratch_directory_left(run);
  return std::string();
}

bool in_scratch_directory(Run& run) {
  std::string scratch = scratch_directory(run);
  if (scratch.empty() || run.fs.current_directory() != scratch) return false;
  try {
    // An equal DOS path is not enough: the host paths must agree too, and the directory must carry
    // the mark. A path that cannot be resolved counts as no.
    return run.fs.host_directory_path(scratch) == run.fs.host_current_directory() &&
           run.fs.is_scratch_directory(scratch);
  } catch (const DosError&) {
    return false;
  }
}

bool enter_scratch_directory(Run& run) {
  // The command's own result is not used; the check that follows decides.
  run.shell.run_command("cd wrk");
  return in_scratch_directory(run);
}

void remove_hidden_leftovers(Run& run, const std::string& scratch) { run.fs.remove_hidden_entries(scratch); }

void remove_scratch_directory_left(Run& run) {
  const std::string scratch = scratch_directory(run);
  if (scratch.empty() || !run.fs.is_scratch_directory(scratch)) return;
  if (run.fs.current_directory() == scratch) {
    try {
      // The current directory must be left before it can be removed. If that fails, nothing is
      // deleted.
      enter_directory(run, run.settings.inbound_path, scratch);
    } catch (const DosError&) {
      return;
    }
  }
  remove_tree(run.fs, scratch);
}

}  // namespace dromlex
