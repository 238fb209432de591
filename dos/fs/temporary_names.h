#pragma once
// Names for the short-lived files that a program keeps beside their targets
// while it writes or links them: ".KIND-PID-N", hidden from every DOS
// listing (a leading dot is no DOS name) and naming the process that made
// them. A program killed while one exists leaves it behind; the next program
// that writes into that directory removes the leftovers of processes that
// are gone.

#include <set>
#include <string>

namespace dromlex {

// One for each file system: it counts the names it gives and remembers the
// directories it has cleaned. Names of two such objects of one process may
// meet; their users make their files exclusively and take another name then.
class TemporaryNames {
 public:
  // A fresh name in the host directory `dir` for a temporary of `kind`
  // ("copy", "link").
  std::string fresh(const std::string& dir, const char* kind);
  // Removes from `dir` the temporaries whose process no longer runs, the
  // first time it is asked for `dir`; a directory that cannot be read is
  // left as it is.
  void remove_stale(const std::string& dir);

 private:
  unsigned counter_ = 0;
  std::set<std::string> cleaned_;
};

}  // namespace dromlex
