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

#include <memory>
#include <string>
#include <vector>

namespace dromlex {

class ExtractionGuard {
 public:
  // Creates the private directory inside the existing directory
  // `target_dir`. Returns nullptr and sets `error` when it cannot.
  static std::unique_ptr<ExtractionGuard> create(const std::string& target_dir,
                                                 std::string& error);
  ~ExtractionGuard();  // removes the private directory when collect() did not run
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

 private:
  ExtractionGuard(std::string target_dir, std::string work_dir);
  std::string target_dir_;
  std::string work_dir_;
  bool collected_ = false;
};

}  // namespace dromlex
