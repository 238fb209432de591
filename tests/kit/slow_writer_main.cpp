// slow_writer: a test writer that writes a file the way a mailer still
// receiving it does, or an upload that is not done.
//
//   slow_writer [--rename TARGET] PATH PIECE...
//
// Opens PATH for writing (created or emptied), writes the first PIECE and
// keeps the file open. Then, for each line read from standard input: "n"
// writes the next piece; "f" writes the pieces left, closes the file,
// renames it to TARGET when one is given (as binkd puts a received file in
// place) and ends. Each step is answered with "ok" on standard output once
// its bytes are in the file. End of input counts as "f".

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool write_all(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void answer() {
  std::fputs("ok\n", stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  std::string target;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--rename") == 0) {
    target = argv[arg + 1];
    arg += 2;
  }
  if (arg + 1 >= argc) {
    std::fputs("usage: slow_writer [--rename TARGET] PATH PIECE...\n", stderr);
    return 2;
  }
  const std::string path = argv[arg++];
  std::vector<std::string> pieces(argv + arg, argv + argc);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || !write_all(fd, pieces[0])) return 1;
  std::size_t next = 1;
  answer();
  char line[16];
  while (std::fgets(line, sizeof line, stdin) && line[0] == 'n') {
    if (next < pieces.size() && !write_all(fd, pieces[next++])) return 1;
    answer();
  }
  while (next < pieces.size()) {
    if (!write_all(fd, pieces[next++])) return 1;
  }
  if (::close(fd) != 0) return 1;
  if (!target.empty() && std::rename(path.c_str(), target.c_str()) != 0) return 1;
  answer();
  return 0;
}
