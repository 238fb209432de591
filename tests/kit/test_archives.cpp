/*
 * Prepares archives, a signature database and shell scripts on a TestBoard for tests that run real
 * programs. make_archive writes the members into a source directory, runs the archiver there and
 * throws if it exits with anything but 0; archive_bytes wraps it in a short-lived board and keeps
 * just the bytes. The two functions that return a PATH value change nothing by themselves: the
 * value takes effect when a test passes it in the `env` of a run.
 */
#include "tests/kit/test_archives.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace dromlex::testing {

const char* const kEicar = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

void make_archive(const TestBoard& board, Archiver archiver, std::string_view dos_archive,
                  const std::vector<Member>& members) {
  static int counter = 0;
  // The count runs on across boards, so two archives on one board get separate sources, such as
  // C:\ARCHIVE.SRC\1 and C:\ARCHIVE.SRC\2, with no leftovers from each other.
  const std::string source = "C:\\ARCHIVE.SRC\\" + std::to_string(++counter);
  board.make_dirs(source);
  std::vector<std::string> names;
  for (const Member& m : members) {
    // A directory in a member name must be written with "/": "\" would do for write_file, but the
    // archiver gets the name unconverted.
    board.write_file(source + "\\" + m.name, m.contents);
    names.push_back(m.name);
  }
  // The archiver runs inside `source`, so member names are relative to it while the archive is
  // given by its host path.
  std::string out = board.host(dos_archive);
  std::vector<std::string> args;
  std::string tool;
  switch (archiver) {
    case Archiver::zip:
      tool = "/usr/bin/zip";
      args = {"-q", "-X", out};
      break;
    case Archiver::arj:
      tool = "/usr/bin/arj";
      args = {"a", "-y", "-+", out};
      break;
    case Archiver::arc:
      tool = "/usr/bin/arc";
      args = {"a", out};
      break;
    case Archiver::lha:
      tool = "/usr/bin/jlha";
      args = {"a", out};
      break;
  }
  args.insert(args.end(), names.begin(), names.end());
  TestBoard::Result result = board.run_binary(tool, args, source);
  if (result.exit_code != 0) throw std::runtime_error(tool + " failed: " + result.out + result.err);
}

std::string archive_bytes(Archiver archiver, const std::vector<Member>& members) {
  // An archiver adds its extension to a name without one.
  const char* name = archiver == Archiver::zip   ? "C:\\ARCHIVE.ZIP"
                     : archiver == Archiver::arj ? "C:\\ARCHIVE.ARJ"
                     : archiver == Archiver::arc ? "C:\\ARCHIVE.ARC"
                                                 : "C:\\ARCHIVE.LZH";
  TestBoard board;
  make_archive(board, archiver, name, members);
  return board.read_file(name);
}

void write_test_signatures(const TestBoard& board, std::string_view dos_dir) {
  board.write_file(std::string(dos_dir) + "\\test.hdb", "44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n");
}

std::string unpackers_only_path(const TestBoard& board) {
  const std::string dir = board.root() + "/unpackers";
  std::filesystem::create_directories(dir);
  for (const char* tool : {"unzip", "arj", "lhasa", "arc"}) {
    // create_symlink throws when the link exists, so call this once per board.
    std::filesystem::create_symlink(std::string("/usr/bin/") + tool, dir + "/" + tool);
  }
  return dir;
}

std::string path_killing_after_unpacking(const TestBoard& board, const std::string& tool) {
  const std::string dir = board.root() + "/killed-" + tool;
  std::filesystem::create_directories(dir);
  // The tool is not started with exec, because the shell must outlive it to reach the kill of
  // itself ($$). The temporary stream closes the script at the end of this statement, before it
  // can be run.
  std::ofstream(dir + "/" + tool) << "#!/bin/sh\n/usr/bin/" << tool << " \"$@\"\nkill -KILL $$\n";
  chmod((dir + "/" + tool).c_str(), 0755);
  // The script's directory comes first, so a lookup by name finds it before the real tool.
  return dir + ":" + board.path();
}

void write_scanner_exiting_with(const TestBoard& board, std::string_view dos_dir, int exit_code) {
  for (const char* name : {"tbscan", "f-prot"}) {
    std::string path = std::string(dos_dir) + "\\" + name;
    board.write_file(path, "#!/bin/sh\nexit " + std::to_string(exit_code) + "\n");
    chmod(board.host(path).c_str(), 0755);
  }
}

}  // namespace dromlex::testing
