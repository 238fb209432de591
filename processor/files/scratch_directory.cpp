#include "processor/files/scratch_directory.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "common/dos_error.h"

namespace dromlex {

std::string scratch_directory(Run& run) {
  try {
    return run.fs.absolute(run.settings.inbound_path + "\\WRK");
  } catch (const DosError&) {
    return {};
  }
}

bool in_scratch_directory(Run& run) { return current_scratch_host_directory(run).has_value(); }

bool enter_scratch_directory(Run& run) {
  run.shell.run_command("cd wrk");
  return in_scratch_directory(run);
}

std::optional<std::string> current_scratch_host_directory(Run& run) {
  std::string scratch = scratch_directory(run);
  if (scratch.empty() || run.fs.current_directory() != scratch) return std::nullopt;
  std::optional<std::string> host = run.fs.host_directory(scratch);
  if (!host || *host != run.fs.host_current_directory()) return std::nullopt;
  return host;
}

void remove_hidden_leftovers(Run& run, const std::string& scratch_host) {
  std::set<std::string> seen_by_dos;
  for (const auto& entry : run.fs.list(scratch_host, "*.*")) seen_by_dos.insert(entry.host_path);
  std::error_code ec;
  std::vector<std::filesystem::path> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_host, ec)) {
    if (!seen_by_dos.count(entry.path().string())) hidden.push_back(entry.path());
  }
  // remove_all removes a symbolic link itself, never what it points to.
  for (const auto& path : hidden) std::filesystem::remove_all(path, ec);
}

}  // namespace dromlex
