#include "dos/programs/unpack_adapters.h"

#include <sys/stat.h>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "common/unpack_limits.h"
#include "dos/programs/adapter_arguments.h"
#include "dos/programs/adapter_tool.h"
#include "dos/programs/extraction_guard.h"
#include "dos/programs/unpack_watch.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;

// Long enough for the largest archive a board receives; a tool that spins
// on a hostile member is stopped.
constexpr std::chrono::milliseconds kUnpackTimeLimit = 5min;

constexpr int kUsageError = 2;

struct UnpackerSpec {
  const char* program_name;
  bool takes_command;             // ARJ e ..., LHA e ...
  const char* default_extension;
  const char* package;
  std::vector<std::string> tool;  // the tool and its arguments before the archive
};

// Flat extraction, overwriting, with nothing that can wait for an answer:
// unzip gets an empty password instead of asking for one on the terminal,
// arc overwrites (without "o" it loops on its prompt), arj answers yes,
// ignores ARJ_SW and reads the volumes that follow (without "-v" it stops
// after the first volume and reports success on a cut member), lhasa forces
// overwriting.
const UnpackerSpec& spec_of(Unpacker unpacker) {
  static const UnpackerSpec specs[] = {
      {"PKUNZIP", false, ".ZIP", "unzip", {"unzip", "-j", "-o", "-qq", "-P", ""}},
      {"PKUNPAK", false, ".ARC", "arc", {"arc", "eo"}},
      {"ARJ", true, ".ARJ", "arj", {"arj", "e", "-v", "-y", "-+", "-i"}},
      {"LHA", true, ".LZH", "lhasa", {"lhasa", "efi"}},
  };
  return specs[static_cast<int>(unpacker)];
}

struct Request {
  std::string archive;     // DOS path as given
  std::string target;      // DOS directory as given; empty: the current one
  std::string error;       // why the command line cannot be used
};

Request read_command_line(const UnpackerSpec& spec, const std::vector<std::string>& args) {
  std::vector<std::string> positional = positional_arguments(args);
  Request request;
  if (spec.takes_command) {
    std::string command = positional.empty() ? "" : to_upper_ascii(positional.front());
    if (command != "E" && command != "X") {
      request.error = "the command E (extract) is required";
      return request;
    }
    positional.erase(positional.begin());
  }
  if (positional.empty()) {
    request.error = "no archive named";
  } else if (positional.size() > 2) {
    request.error = "too many parameters: " + positional[2];
  } else {
    request.archive = positional[0];
    if (positional.size() == 2) request.target = positional[1];
  }
  return request;
}

// Host path of the archive, the program's extension tried when the name
// has none; empty when there is no such file.
std::string find_archive(FileSystem& fs, const UnpackerSpec& spec, const std::string& dos_path) {
  if (auto host = host_file_argument(fs, dos_path)) return *host;
  size_t last = dos_path.find_last_of("\\/:");
  std::string name = last == std::string::npos ? dos_path : dos_path.substr(last + 1);
  if (name.find('.') == std::string::npos) {
    if (auto host = host_file_argument(fs, dos_path + spec.default_extension)) return *host;
  }
  return {};
}

AdapterResult refuse(const UnpackerSpec& spec, AdapterCall& call, const std::string& why) {
  call.output += std::string(spec.program_name) + ": " + why + "\r\n";
  return {true, kUsageError};
}

void report_dropped(const UnpackerSpec& spec, const ExtractionGuard::Outcome& outcome,
                    std::string& output) {
  for (const auto& dropped : outcome.dropped) {
    output += std::string(spec.program_name) + ": not extracted: " + dropped + "\r\n";
  }
}

std::uint64_t file_bytes(const std::string& host_path) {
  struct stat st {};
  return stat(host_path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The errorlevel of a tool that the watch stopped (or that ended past a
// limit) or that was killed: nothing it wrote is kept.
int errorlevel_without_contents(const AdapterToolEnd& end, const UnpackWatch& watch) {
  if (watch.verdict() == UnpackVerdict::no_room) return kUnpackerNoRoom;
  if (watch.verdict() == UnpackVerdict::too_large || end.timed_out) return kUnpackerStopped;
  return 128 + end.signal;
}

}  // namespace

AdapterResult run_unpacker(Unpacker unpacker, AdapterCall& call) {
  const UnpackerSpec& spec = spec_of(unpacker);
  Request request = read_command_line(spec, call.args);
  if (!request.error.empty()) return refuse(spec, call, request.error);
  std::string archive = find_archive(call.fs, spec, request.archive);
  if (archive.empty()) return refuse(spec, call, "archive not found: " + request.archive);
  std::optional<std::string> target =
      request.target.empty() ? std::optional(call.fs.host_current_directory())
                             : host_directory_argument(call.fs, request.target);
  if (!target) return refuse(spec, call, "directory not found: " + request.target);

  std::string error;
  auto guard = ExtractionGuard::create(*target, error);
  if (!guard) return refuse(spec, call, error);
  UnpackWatch watch(guard->work_dir(), file_bytes(archive));
  if (watch.before() != UnpackVerdict::within) {
    call.output += std::string(spec.program_name) + ": " + watch.reason() + "\r\n";
    return {true, kUnpackerNoRoom};
  }
  AdapterTool tool{spec.program_name, spec.package, spec.tool, guard->work_dir(),
                   call.time_limit.count() > 0 ? call.time_limit : kUnpackTimeLimit,
                   // One member past the bound passes it: a write beyond ends the tool.
                   watch.bound() + 1, [&watch] { return watch.during() == UnpackVerdict::within; }};
  tool.argv.push_back(archive);
  AdapterToolEnd end = run_adapter_tool(tool, call.output);
  AdapterResult result = end.result;
  if (!result.started) return result;
  // A member that reached the bound ends the tool with SIGXFSZ: the
  // contents' size, measured first, says why.
  const UnpackVerdict verdict = watch.after();
  const bool ended_whole = !end.stopped && !end.timed_out && end.signal == 0;
  if (!ended_whole || verdict != UnpackVerdict::within) {
    guard->discard();
    if (!watch.reason().empty()) call.output += std::string(spec.program_name) + ": " + watch.reason() + "\r\n";
    return {true, errorlevel_without_contents(end, watch)};
  }
  ExtractionGuard::Outcome outcome = guard->collect();
  report_dropped(spec, outcome, call.output);
  // Errorlevels above 128 tell of a signal; a tool's own exit status there
  // is a plain failure.
  if (result.exit_code > 128) result.exit_code = kUsageError;
  if (result.exit_code == 0 && !outcome.dropped.empty()) result.exit_code = 1;
  return result;
}

}  // namespace dromlex
