#include "dos/programs/scan_adapters.h"

#include "common/dos_error.h"
#include "dos/programs/adapter_arguments.h"
#include "dos/programs/scan_engine.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;

// Loading the full official database alone takes a while on a slow machine.
constexpr std::chrono::milliseconds kScanTimeLimit = 10min;

struct ScannerSpec {
  const char* program_name;
  int virus_code;
  int error_code;
};

const ScannerSpec& spec_of(Scanner scanner) {
  static const ScannerSpec specs[] = {{"TBSCAN", 4, 2}, {"F-PROT", 3, 1}};
  return specs[static_cast<int>(scanner)];
}

// Host path of the directory or regular file that the DOS argument names.
std::optional<std::string> scan_target(FileSystem& fs, const std::string& dos_path) {
  if (auto dir = host_directory_argument(fs, dos_path)) return dir;
  return host_file_argument(fs, dos_path);
}

int errorlevel_of(const ScannerSpec& spec, const ScanVerdict& verdict) {
  switch (verdict.kind) {
    case ScanVerdict::Kind::clean:
      return 0;
    case ScanVerdict::Kind::infected:
      return spec.virus_code;
    case ScanVerdict::Kind::not_scanned:
      break;
  }
  return spec.error_code;
}

}  // namespace

AdapterResult run_scanner(Scanner scanner, AdapterCall& call) {
  const ScannerSpec& spec = spec_of(scanner);
  std::vector<std::string> positional = positional_arguments(call.args);
  std::optional<std::string> target = positional.empty()
                                          ? std::optional(call.fs.host_current_directory())
                                          : scan_target(call.fs, positional.front());
  if (!target) {
    call.output += std::string(spec.program_name) + ": no such directory: " + positional.front() +
                   "\r\n";
    return {true, spec.error_code};
  }
  ScanRequest request{spec.program_name, *target, call.program_host_dir,
                      call.time_limit.count() > 0 ? call.time_limit : kScanTimeLimit};
  // A program without an engine of its own (a one-off DOS shell) gets one for this scan.
  std::optional<ScanEngine> own_engine;
  ScanEngine* engine = call.scan_engine;
  if (engine == nullptr) engine = &own_engine.emplace(ScanEngineOptions::of_this_system());
  return {true, errorlevel_of(spec, engine->scan(request, call.output))};
}

}  // namespace dromlex
