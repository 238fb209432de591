#include "dos/fs/temporary_names.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

// A process that has ended: its id, free (and not taken again) for the
// length of the test.
pid_t ended_process() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A killed writer's temporaries go when the next one writes into the
// directory; a running writer's stay, and so does everything else.
TEST(TemporaryNames, LeftoversOfEndedProcessesAreRemoved) {
  TempDir dir;
  const std::string gone = std::to_string(ended_process());
  const std::string running = std::to_string(getpid());
  for (const std::string& name : {".copy-" + gone + "-3", ".link-" + gone + "-0", ".copy-" + running + "-1",
                                  ".copy-" + gone, ".other-" + gone + "-1", std::string("KEEP.ZIP")}) {
    dir.write(name, "x");
  }
  TemporaryNames names;
  std::string fresh = names.fresh(dir.path(), "copy");
  EXPECT_EQ(fresh.rfind(dir.path() + "/.copy-" + running + "-", 0), 0u) << fresh;
  EXPECT_NE(names.fresh(dir.path(), "copy"), fresh);
  names.remove_stale(dir.path());
  EXPECT_FALSE(dir.exists(".copy-" + gone + "-3"));
  EXPECT_FALSE(dir.exists(".link-" + gone + "-0"));
  for (const std::string& name : {".copy-" + running + "-1", ".copy-" + gone, ".other-" + gone + "-1", std::string("KEEP.ZIP")}) {
    EXPECT_TRUE(dir.exists(name)) << name;
  }
}

}  // namespace
}  // namespace dromlex
