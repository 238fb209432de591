#pragma once
// Keeps an unpacking tool inside its target directory and leaves nothing
// there but regular files.
//
// The tool runs in a fresh private directory inside the target whose name is
// no valid DOS name, so DOS never sees it. Afterwards every regular file found
// below it (checked with lstat, never followed) moves flat into the target
// under the last component of its name (after the last "/" or "\"),
// replacing a regular file of that name without case and keeping the case
// the tool gave it; everything else (symbolic links, devices, FIFOs,
// sockets, directories) is deleted with the private directory.
//
// A private directory is locked (flock) while its guard lives. One that is
// not is the leftover of a run that was killed: the next guard created in
// the same target removes it, and what it held.

#include <memory>
#include <string>
#include <vector>

namespace dromlex {

class ExtractionGuard {
 public:
  // Removes the leftovers of killed runs from the existing directory
  // `target_dir` and creates the private directory inside it. Returns
  // nullptr and sets `error` when it cannot.
  static std::unique_ptr<ExtractionGuard> create(const std::string& target_dir,
                                                 std::string& error);
  ~ExtractionGuard();  // removes the private directory when neither collect() nor discard() ran
  ExtractionGuard(const ExtractionGuard&) = delete;
  ExtractionGuard& operator=(const ExtractionGuard&) = delete;

  // Host path of the private directory, where the tool is to write.
  const std::string& work_dir() const { return work_dir_; }

  struct Outcome {
    std::vector<std::string> placed;   // names now in the target, in the order moved
    std::vector<std::string> dropped;  // "name: reason" for members that were not kept
  };
  // Moves the regular files flat into the target and removes the private
  // directory with everything left in it. Runs once, after the tool ended.
  Outcome collect();
  // Removes the private directory with everything in it and leaves the
  // target as it was: for a tool that was stopped or killed, whose files may
  // be cut short. Runs once, in place of collect().
  void discard();

 private:
  ExtractionGuard(std::string target_dir, std::string work_dir, int work_lock);
  std::string target_dir_;
  std::string work_dir_;
  int work_lock_;  // the open private directory, locked; -1 where it could not be
  bool collected_ = false;
};

}  // namespace dromlex
