#include "dos/fs/write_activity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/dos_error.h"
#include "common/text_testing.h"
#include "dos/fs/dos_file_system.h"
#include "tests/kit/temp_dir_file_system.h"

namespace dromlex {
namespace {

// A child process that holds `path` open for writing until the returned
// descriptor is closed (or written to); its pid in `pid`.
int hold_open_for_writing(const std::string& path, pid_t& pid) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return -1;
  pid = fork();
  if (pid == 0) {
    ::close(go[1]);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    char c = fd >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(go[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::close(go[0]);
  EXPECT_EQ(c, 'y');
  return go[1];
}

void let_go(int go, pid_t pid) {
  ::close(go);
  waitpid(pid, nullptr, 0);
}

void age(const std::string& path, int seconds) {
  timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Through the seam as the programs ask: a file another process has open for
// writing may be written, the same file once it is closed (or renamed into
// place after closing, as mailers do) is free at once, however new it is.
TEST(WriteActivity, AWriterThatHasTheFileOpenIsSeen) {
  TempDir dir;
  dir.write("PART.TMP", "first half");
  DosFileSystem fs("C=" + dir.path());
  pid_t pid = 0;
  int go = hold_open_for_writing(dir.file("PART.TMP"), pid);
  EXPECT_TRUE(fs.may_be_written("C:\\PART.TMP"));
  let_go(go, pid);
  EXPECT_FALSE(fs.may_be_written("C:\\PART.TMP"));
  ASSERT_EQ(::rename(dir.file("PART.TMP").c_str(), dir.file("FILE.ZIP").c_str()), 0);
  EXPECT_FALSE(fs.may_be_written("C:\\FILE.ZIP"));
  EXPECT_FALSE(fs.may_be_written("C:\\NONE.ZIP"));
  EXPECT_FALSE(fs.may_be_written("C:\\"));
}

TEST(WriteActivity, RecentIsWithinTheSecondsOnEitherSide) {
  const std::time_t now = 1'700'000'000;
  struct Case {
    std::time_t modified;
    bool recent;
  } cases[] = {{now, true}, {now - 9, true}, {now - 10, false}, {now - 3600, false},
               {now + 9, true}, {now + 10, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(changed_recently({c.modified, 0}, now, 10), c.recent) << now - c.modified;
  }
}

// Where no lease can be had (the file of another owner, without the right
// to lease it), a change within the last seconds counts as a writer.
TEST(WriteActivity, WithoutALeaseARecentChangeCounts) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to probe as another user";
  TempDir dir;
  dir.write("NEW.ZIP", "x");
  dir.write("OLD.ZIP", "x");
  age(dir.file("OLD.ZIP"), 3600);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int fd = ::open(dir.file("OLD.ZIP").c_str(), O_RDONLY);
    bool unavailable = fd >= 0 && probe_read_lease(fd) == LeaseProbe::unavailable;
    int code = (unavailable ? 0 : 4) | (host_file_may_be_written(dir.file("NEW.ZIP")) ? 0 : 1) |
               (host_file_may_be_written(dir.file("OLD.ZIP")) ? 2 : 0);
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: lease granted, 1: new file free, 2: old file busy";
}

TEST(WriteActivity, SyncNeedsTheFile) {
  TempDir dir;
  dir.write("FILE.ZIP", "x");
  DosFileSystem fs("C=" + dir.path());
  fs.sync_files({"C:\\FILE.ZIP", "C:\\FILE.ZIP"});
  EXPECT_EQ(failure_of([&] { fs.sync_files({"C:\\FILE.ZIP", "C:\\NONE.ZIP"}); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { fs.sync_files({"C:\\NO\\FILE.ZIP"}); }), kPathNotFound);
}

}  // namespace
}  // namespace dromlex
