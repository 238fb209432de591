/*
 * Turns a scan request into one verdict and clamscan-like output. A scan first settles on a back
 * end and keeps it in settled_, which later scans reuse as long as they name the same scanner
 * directory. clamd and libclamav are then fed file by file through scan_file, while clamscan gets
 * the whole target in one process. Failures of settling and scanning go through fail, which
 * records the reason for last_failure, prints it and gives a not_scanned verdict.
 */
#include "dos/programs/scan_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dos/programs/clamav_database.h"
#include "dos/programs/clamd_client.h"
#include "dos/programs/clamd_config.h"
#include "dos/programs/host_process.h"
#include "dos/programs/loaded_database.h"
#include "dos/programs/scan_files.h"

namespace dromlex {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStartClamd = "start clamd again (Debian: systemctl start clamav-daemon)";

// Whole seconds are cut, not rounded: 1500 ms reads "1 seconds", while 500 ms comes to zero
// seconds and reads "500 ms".
std::string seconds_text(std::chrono::milliseconds limit) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return seconds > 0 ? std::to_string(seconds) + " seconds" : std::to_string(limit.count()) + " ms";
}

bool file_exists(const std::string& path) {
  // With the error code passed, a path that cannot be examined counts as absent instead of
  // throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// The last line with something on it of what a tool printed after `from`.
std::string last_line(const std::string& text, size_t from) {
  // Keeps the latest piece that is not blank: "a: OK\r\n\r\n" gives "a: OK", since the empty
  // second line does not replace it.
  std::string line;
  size_t start = from;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == ' ')) piece.pop_back();
    if (!piece.empty()) line = piece;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return line;
}

}  // namespace

// What one settling decided. clamd is set only for Path::clamd and database only for
// Path::libclamav; scan_file relies on this when it dereferences one of them.
struct ScanEngine::Settled {
  Path path = Path::none;
  std::string scanner_dir;
  std::string database_dir;
  std::optional<ClamdClient> clamd;
  std::unique_ptr<LoadedDatabase> database;
  // How long the back end lets one file's scan take before it stops it and
  // yet answers clean; zero: no limit.
  std::chrono::milliseconds file_time_limit{0};
};

ScanEngineOptions ScanEngineOptions::of_this_system() {
  ScanEngineOptions options;
  options.clamd_conf = "/etc/clamav/clamd.conf";
  options.default_clamd_socket = "/var/run/clamav/clamd.ctl";
  options.default_database_dir = clamav_default_database_directory();
  return options;
}

ScanEngine::ScanEngine(ScanEngineOptions options) : options_(std::move(options)) {}

// Defined here because destroying settled_ needs the complete Settled type.
ScanEngine::~ScanEngine() = default;

ScanEngine::Path ScanEngine::path() const { return settled_ ? settled_->path : Path::none; }

void ScanEngine::release() { settled_.reset(); }

ScanVerdict ScanEngine::scan(const ScanRequest& request, std::string& output) {
  // Cleared first, so that a reason from an earlier scan does not outlive a later success.
  failure_.clear();
  // Settling counts against this deadline too, so loading a database leaves less time for the
  // files.
  const Clock::time_point deadline = Clock::now() + request.time_limit;
  if (!settled_ || settled_->scanner_dir != request.scanner_dir) {
    // The old database goes before a new one is loaded, so this engine does not hold two at once.
    // If settling then fails, nothing is settled and the next scan tries again.
    release();
    std::string database_dir = database_directory_for(request.scanner_dir, options_.default_database_dir);
    if (!settle(request, database_dir, deadline, output)) return ScanVerdict::not_scanned(failure_);
  }
  if (settled_->path == Path::clamscan) return run_clamscan(request, output);
  return scan_files(request, deadline, output);
}

bool ScanEngine::settle(const ScanRequest& request, const std::string& database_dir, Clock::time_point deadline,
                        std::string& output) {
  // Built aside and moved into settled_ only on success, so a failed attempt leaves no half-filled
  // state.
  auto settled = std::make_unique<Settled>();
  settled->scanner_dir = request.scanner_dir;
  settled->database_dir = database_dir;
  // clamd is asked before the directory is checked for database files, so that check applies only
  // to the ways that read the files themselves.
  if (std::optional<ClamdConfig> clamd = usable_clamd(request, database_dir, deadline)) {
    settled->path = Path::clamd;
    settled->clamd.emplace(*clamd->address);
    settled->file_time_limit = clamd->max_scan_time;
  } else if (!holds_clamav_database(database_dir)) {
    std::string where = request.scanner_dir.empty() || request.scanner_dir == database_dir
                            ? database_dir
                            : request.scanner_dir + " or in " + database_dir;
    fail(request, "no ClamAV database in " + where + ": run freshclam (Debian package clamav-freshclam)", output);
    return false;
  } else if (!settle_without_clamd(request, *settled, output)) {
    return false;
  }
  settled_ = std::move(settled);
  return true;
}

bool ScanEngine::settle_without_clamd(const ScanRequest& request, Settled& settled, std::string& output) {
  std::string library_problem;
  if (options_.use_libclamav) {
    LoadedDatabase::Problem problem = LoadedDatabase::Problem::none;
    // The limit of the request that loads the database stays with it. If that was 60 seconds, a
    // later request of 500 ms still has 60 seconds per file inside the library, and scan_files
    // applies the shorter deadline after each file.
    settled.database = LoadedDatabase::load(settled.database_dir, request.time_limit, problem, library_problem);
    if (settled.database) {
      settled.path = Path::libclamav;
      settled.file_time_limit = settled.database->scan_time_limit();
      return true;
    }
    // A bad database ends the attempt, because clamscan would be given the same directory. Only a
    // library problem goes on to clamscan.
    if (problem == LoadedDatabase::Problem::database) {
      fail(request, library_problem + "; fetch it again with freshclam", output);
      return false;
    }
    // Printed without fail, because the scan can still succeed and last_failure must then be
    // empty.
    output += request.program_name + ": " + library_problem + "\r\n";
  }
  if (options_.clamscan.empty()) {
    fail(request, library_problem.empty() ? "no way to scan is set up" : library_problem, output);
    return false;
  }
  settled.path = Path::clamscan;
  return true;
}

std::optional<ClamdConfig> ScanEngine::usable_clamd(const ScanRequest& request, const std::string& database_dir,
                                                    Clock::time_point deadline) {
  std::optional<ClamdConfig> config;
  // An empty scanner directory must not turn into "/clamd.conf" in the root.
  const std::string own_conf = request.scanner_dir.empty() ? "" : request.scanner_dir + "/clamd.conf";
  if (file_exists(own_conf)) {
    config = read_clamd_config(own_conf);
    if (!config) return std::nullopt;  // the scanner's own choice, unreadable: no other clamd instead
  } else if (file_exists(options_.clamd_conf)) {
    config = read_clamd_config(options_.clamd_conf);
  }
  // Reached when no clamd.conf exists and also when the system's one gave no configuration. The
  // socket entry names no database, so the default directory is compared below.
  if (!config) {
    if (options_.default_clamd_socket.empty()) return std::nullopt;
    config = ClamdConfig{ClamdAddress{options_.default_clamd_socket, "", 0}, std::nullopt};
  }
  if (!config->address) return std::nullopt;
  // A clamd with another database would scan with signatures other than
  // the ones the scanner's directory holds.
  if (!same_directory(config->database_directory.value_or(options_.default_database_dir), database_dir)) {
    return std::nullopt;
  }
  std::string why;
  // The earlier of the two times ends the wait: with an answer time of 15 seconds, a 500 ms scan
  // waits at most 500 ms.
  if (!ClamdClient(*config->address).ping(std::min(deadline, Clock::now() + options_.clamd_answer_time), why)) {
    return std::nullopt;
  }
  return config;
}

ScanVerdict ScanEngine::scan_file(const std::string& file, Clock::time_point deadline) {
  // O_NOFOLLOW makes the open fail if the file's last path component is a symbolic link, and
  // O_CLOEXEC keeps the descriptor out of programs started later.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return ScanVerdict::not_scanned("cannot open " + file + ": " + std::strerror(errno));
  const Clock::time_point started = Clock::now();
  ScanVerdict verdict = settled_->path == Path::clamd ? settled_->clamd->scan(fd, deadline)
                                                      : settled_->database->scan(fd, file);
  close(fd);
  const std::chrono::milliseconds limit = settled_->file_time_limit;
  // Only a clean answer is doubted; an infection found stays valid however long it took. With a
  // limit of 60 seconds, a clean answer after 60 seconds or more becomes not_scanned.
  if (verdict.kind == ScanVerdict::Kind::clean && limit.count() > 0 && Clock::now() - started >= limit) {
    return ScanVerdict::not_scanned(file + " was not scanned whole: ClamAV stops a file's scan after " +
                                    seconds_text(limit));
  }
  if (verdict.kind == ScanVerdict::Kind::not_scanned) {
    verdict.detail = file + ": " + verdict.detail + (settled_->path == Path::clamd ? "; " + std::string(kStartClamd) : "");
  }
  return verdict;
}

ScanVerdict ScanEngine::scan_files(const ScanRequest& request, Clock::time_point deadline, std::string& output) {
  std::vector<std::string> files;
  std::string why;
  if (!list_files_to_scan(request.target, files, why)) return fail(request, why, output);
  std::optional<std::string> found;
  for (const std::string& file : files) {
    ScanVerdict verdict = scan_file(file, deadline);
    // Checked before the verdict is used, so even an infection reported past the deadline ends as
    // not_scanned.
    if (Clock::now() >= deadline) {
      return fail(request, "the scan of " + request.target + " did not finish within " +
                               seconds_text(request.time_limit), output);
    }
    if (verdict.kind == ScanVerdict::Kind::not_scanned) return fail(request, verdict.detail, output);
    if (verdict.kind == ScanVerdict::Kind::infected) {
      output += file + ": " + verdict.detail + " FOUND\r\n";
      // The first infection names the verdict, but the loop goes on so that later files get their
      // output lines too.
      if (!found) found = verdict.detail;
    } else {
      output += file + ": OK\r\n";
    }
  }
  // A listing that succeeds with no files also ends here as clean.
  return found ? ScanVerdict::infected(*found) : ScanVerdict::clean();
}

ScanVerdict ScanEngine::run_clamscan(const ScanRequest& request, std::string& output) {
  HostCommand command;
  // No time limit of clamscan's own: past it, it calls a file clean that it
  // did not scan whole. Ours kills it instead.
  command.argv = {options_.clamscan, "--database=" + settled_->database_dir, "--max-scantime=0", "-r",
                  "--no-summary", request.target};
  command.capture = &output;
  command.time_limit = request.time_limit;
  // The output may already hold text, such as the library problem, which must not be taken for
  // clamscan's last line.
  const size_t printed_before = output.size();
  HostResult result = run_host_command(command);
  if (!result.started) {
    return fail(request, "cannot start " + options_.clamscan + ": " + std::strerror(result.errno_value) +
                             "; install ClamAV (Debian package clamav)", output);
  }
  if (result.timed_out) {
    return fail(request, options_.clamscan + " did not finish within " + seconds_text(request.time_limit), output);
  }
  // clamscan exits with 0 for no virus, 1 for a virus found and other codes for errors.
  if (result.exit_code == 0) return ScanVerdict::clean();
  if (result.exit_code == 1) return ScanVerdict::infected(last_line(output, printed_before));
  std::string said = last_line(output, printed_before);
  return fail(request, options_.clamscan + " ended with exit code " + std::to_string(result.exit_code) +
                           (said.empty() ? "" : ": " + said), output);
}

ScanVerdict ScanEngine::fail(const ScanRequest& request, std::string why, std::string& output) {
  // Copied before why is moved into the verdict; scan reads this copy when settle returns false.
  failure_ = why;
  output += request.program_name + ": " + why + "\r\n";
  return ScanVerdict::not_scanned(std::move(why));
}

}  // namespace dromlex
