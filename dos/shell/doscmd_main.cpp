// doscmd: the DOS command interpreter on its own.
//
//   doscmd /C LINE...   runs the one command line (the arguments joined by
//                       blanks) and exits with its errorlevel, or 1 when the
//                       line could not be run
//   doscmd              the prompt, one line after the other, until EXIT
//
// Drives come from DOS_DRIVES, the current directory from the working
// directory.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/dos_error.h"
#include "common/path_naming_file_system.h"
#include "common/program_info.h"
#include "common/text_case.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/dos_file_system.h"
#include "dos/shell/command_interpreter.h"
#include "dos/shell/stdout_console.h"
#include "dos/programs/program_directory.h"
#include "dos/programs/scan_engine.h"

namespace {

constexpr const char* kUsage =
    "Usage: doscmd               the DOS prompt, one command line after the other,\n"
    "                            until EXIT\n"
    "       doscmd /C LINE...    run one command line (the arguments joined by\n"
    "                            blanks); the exit status is its errorlevel\n"
    "       doscmd -h | --help | --version\n"
    "Drives: DOS_DRIVES='C=/srv/bbs;D=/srv/files' (unset: drive C is /);\n"
    "DOS_VERSION=5 lists numbers without thousands separators.\n"
    "Exit status: the errorlevel of the line; 1 when it could not be run,\n"
    "2 for a usage error. The manual: man doscmd; DROMLEX.DOC.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace dromlex;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      return write_standard_output("doscmd", kUsage);
    case InfoRequest::version:
      return write_standard_output("doscmd", version_text("doscmd"));
    case InfoRequest::none:
      break;
  }
  const bool one_line = argc >= 2 && to_upper_ascii(argv[1]) == "/C";
  if (argc >= 2 && !one_line) {
    std::fprintf(stderr, "doscmd: unknown argument %s\n%s", argv[1], kUsage);
    return kExitUsage;
  }
  try {
    DirectoryIndex index;
    const char* drives = std::getenv("DOS_DRIVES");
    DosFileSystem fs(drives ? drives : "", &index);
    fs.start_in(host_working_directory());
    StdoutConsole console;
    // A batch file that scans many directories loads the database once.
    ScanEngine scan_engine(ScanEngineOptions::of_this_system());
    // A failure that ends doscmd names the path it is about.
    PathNamingFileSystem files(fs);
    CommandInterpreter interpreter(files, console,
                                   ShellSettings::of(program_directory(), std::getenv("PATH"),
                                                     std::getenv("DOS_VERSION"), std::getenv("TMPDIR")));
    interpreter.use_scan_engine(scan_engine);
    if (one_line) {
      std::string line;
      for (int i = 2; i < argc; ++i) line += (i > 2 ? " " : "") + std::string(argv[i]);
      if (line.empty()) return 0;
      return interpreter.run_command(line) ? interpreter.errorlevel() : 1;
    }
    interpreter.run_interactive();
    return interpreter.errorlevel();
  } catch (const DosError& failure) {
    std::fprintf(stderr, "doscmd: %s\n", shown_failure(failure).c_str());
    return 1;
  }
}
