#include "dos/programs/scan_adapters.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/programs/adapter_arguments.h"
#include "dos/programs/adapter_tool.h"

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

// The extensions (upper case) of the files clamscan loads as signatures.
constexpr const char* kDatabaseExtensions[] = {
    ".CVD", ".CLD", ".CUD", ".CDB", ".CRB", ".CBC", ".FP",  ".SFP", ".FTM", ".GDB", ".HDB",
    ".HDU", ".HSB", ".HSU", ".IDB", ".IGN", ".IGN2", ".IMP", ".LDB", ".LDU", ".MDB", ".MDU",
    ".MSB", ".MSU", ".NDB", ".NDU", ".PDB", ".PWDB", ".WDB", ".YAR", ".YARA"};

bool is_database_file_name(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = to_upper_ascii(name.substr(dot));
  return std::any_of(std::begin(kDatabaseExtensions), std::end(kDatabaseExtensions),
                     [&](const char* known) { return extension == known; });
}

// Host path of the directory or regular file that the DOS argument names.
std::optional<std::string> scan_target(FileSystem& fs, const std::string& dos_path) {
  if (auto dir = host_directory_argument(fs, dos_path)) return dir;
  return host_file_argument(fs, dos_path);
}

// clamscan's own exit codes: 0 nothing found, 1 a virus found, 2 an error.
int errorlevel_of(const ScannerSpec& spec, const AdapterResult& clamscan) {
  if (!clamscan.started) return spec.error_code;
  if (clamscan.exit_code == 0) return 0;
  if (clamscan.exit_code == 1) return spec.virus_code;
  return spec.error_code;
}

}  // namespace

bool holds_clamav_database(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && is_database_file_name(entry.path().filename().string())) {
      return true;
    }
  }
  return false;
}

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
  AdapterTool tool{spec.program_name, "clamav", {"clamscan"}, call.fs.host_current_directory(),
                   call.time_limit.count() > 0 ? call.time_limit : kScanTimeLimit};
  if (!call.program_host_dir.empty() && holds_clamav_database(call.program_host_dir)) {
    tool.argv.push_back("--database=" + call.program_host_dir);
  }
  for (const char* arg : {"-r", "--no-summary"}) tool.argv.push_back(arg);
  tool.argv.push_back(*target);
  AdapterResult clamscan = run_adapter_tool(tool, call.output);
  return {clamscan.started, errorlevel_of(spec, clamscan)};
}

}  // namespace dromlex
