#pragma once
// A real writer process (build/bin/slow_writer) that keeps a file open and
// writes it in pieces, for tests of what the programs do with a file or a
// TIC that is still arriving. Each step returns once its bytes are in the
// file, so a test never waits on a clock.

#include <sys/types.h>

#include <string>
#include <vector>

namespace dromlex::testing {

class SlowWriter {
 public:
  // Starts the writer on the host path `path`; returns once it has written
  // the first of `pieces` and holds the file open. With `rename_to`, the
  // finished file is renamed there (binkd's way of putting it in place).
  SlowWriter(const std::string& path, const std::vector<std::string>& pieces, const std::string& rename_to = "");
  // Finishes the writer when the test has not.
  ~SlowWriter();
  SlowWriter(const SlowWriter&) = delete;
  SlowWriter& operator=(const SlowWriter&) = delete;

  // Writes the next piece; the file stays open.
  void next();
  // Writes what is left, closes (and renames) the file and waits for the
  // writer to end. True when it did all of it.
  bool finish();

 private:
  void say(const char* line);

  pid_t pid_ = -1;
  int to_writer_ = -1;
  int from_writer_ = -1;
};

}  // namespace dromlex::testing
