// rafile: the file-base utility as a program of its own. The DOS drives come
// from DOS_DRIVES, the current directory from the host working directory;
// the arguments are the DOS command tail split at blanks.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/path_naming_file_system.h"
#include "common/program_info.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/dos_file_system.h"
#include "dos/fs/board_owner.h"
#include "filebase/rafile_command.h"

namespace {

void write_all(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The arguments as DOS splits a command tail: at blanks, whatever quoting the
// host shell did ("/UJohn Doe" as one argument is two DOS arguments).
std::vector<std::string> dos_arguments(int argc, char** argv) {
  std::vector<std::string> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::istringstream words(argv[i]);
    for (std::string word; words >> word;) args.push_back(word);
  }
  return args;
}

// The drives from the environment, the current directory where rafile was
// started. Outside them (or with drives that cannot be read) only the usage
// can be shown, which needs no drive: the host root then serves as drive C.
void open_drives(std::optional<dromlex::DosFileSystem>& fs, const std::vector<std::string>& args,
                 dromlex::DirectoryIndex& index) {
  try {
    const char* drives = std::getenv("DOS_DRIVES");
    fs.emplace(drives ? drives : "", &index);
    fs->start_in(dromlex::host_working_directory());
  } catch (const dromlex::DosError&) {
    if (args.size() < 2 || !dromlex::rafile_asks_for_usage(args[1])) throw;
    fs.emplace("");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (dromlex::info_request(argc, argv) == dromlex::InfoRequest::version) {
    return dromlex::write_standard_output("rafile", dromlex::version_text("rafile"));
  }
  if (std::optional<std::string> refused = dromlex::take_board_owners_identity(".", "rafile")) {
    write_all(stderr, *refused + "\n");
    return dromlex::kRafileFileBaseFailed;
  }
  try {
    std::vector<std::string> args = dos_arguments(argc, argv);
    dromlex::DirectoryIndex index;
    std::optional<dromlex::DosFileSystem> fs;
    open_drives(fs, args, index);
    // A failure names the path it is about.
    dromlex::PathNamingFileSystem files(*fs);
    dromlex::InProcessCall call{args, files, {}, {}, {}};
    dromlex::OpenFileBase open;
    int status = dromlex::run_rafile(call, open);
    // A listing that could not be written is a failure of the disk it was
    // to go to; the usage, as --help of any program, fails with 1.
    const int written = dromlex::write_standard_output("rafile", call.output);
    write_all(stderr, call.error_output);
    if (status != dromlex::kRafileOk || written == 0) return status;
    return args.size() > 1 && dromlex::rafile_asks_for_usage(args[1]) ? written : dromlex::kRafileIoFailure;
  } catch (const dromlex::DosError& error) {
    write_all(stderr, std::string("rafile: ") + dromlex::shown_failure(error) + "\n");
    return dromlex::kRafileBadInput;
  }
}
