#pragma once
// The scan engine behind the built-in virus scanners: one object for the
// whole run of a program, so that what is expensive is paid once.
//
// On its first scan it settles on one way to scan, in this order:
//   1. a resident clamd, when one answers and scans with the database the
//      scan is to use: the clamd.conf in the scanner's directory, else the
//      system's (/etc/clamav/clamd.conf), else Debian's local socket. The
//      files go by descriptor, so clamd needs no access to the board;
//   2. libclamav in this process, the database loaded once and kept for
//      every scan that follows;
//   3. a clamscan per scan, where libclamav cannot start.
// The database is the scanner's own directory's when it holds one, else
// ClamAV's default (freshclam's). A scan that did not happen (no database,
// one that cannot be read, clamd gone, no clamscan, the time limit) is
// never clean: its verdict is not_scanned and last_failure() says why and
// what to install or start. ClamAV answers OK for a file whose scan it cut
// at its own time limit; a clean file whose scan took that long therefore
// counts as not scanned.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/scan_engine_control.h"
#include "dos/programs/scan_verdict.h"

namespace dromlex {

class ClamdClient;
class LoadedDatabase;
struct ClamdConfig;

struct ScanEngineOptions {
  // The clamd.conf read when the scanner's directory holds none; empty: none.
  std::string clamd_conf;
  // The socket tried when that clamd.conf does not exist; empty: none.
  std::string default_clamd_socket;
  // ClamAV's database directory for a scanner directory without a database.
  std::string default_database_dir;
  bool use_libclamav = true;
  std::string clamscan = "clamscan";  // found on PATH; empty: no clamscan
  // How long clamd may take to answer the PING that decides whether it is used.
  std::chrono::milliseconds clamd_answer_time = std::chrono::seconds(15);

  // This system's ClamAV: /etc/clamav/clamd.conf, the socket
  // /var/run/clamav/clamd.ctl, libclamav's default database directory.
  static ScanEngineOptions of_this_system();
};

struct ScanRequest {
  std::string program_name;  // the DOS scanner ("TBSCAN"), for messages
  std::string target;        // host path of the directory (scanned recursively) or file
  std::string scanner_dir;   // host directory the scanner was named in; may be empty
  std::chrono::milliseconds time_limit;  // for the whole scan; must be positive
};

class ScanEngine : public ScanEngineControl {
 public:
  enum class Path { none, clamd, libclamav, clamscan };

  explicit ScanEngine(ScanEngineOptions options);
  ~ScanEngine() override;
  ScanEngine(const ScanEngine&) = delete;
  ScanEngine& operator=(const ScanEngine&) = delete;

  // Scans the request's target. What it finds goes to `output` as clamscan
  // prints it ("path: OK", "path: Name FOUND"), and so does a failure.
  ScanVerdict scan(const ScanRequest& request, std::string& output);

  // Gives back the memory of a loaded database (and forgets the way it
  // settled on); a later scan settles and loads again.
  void release() override;

  // The way the engine settled on; none before the first scan and after release().
  Path path() const;

  // Why the last scan did not happen, with what to install or start; empty
  // when it did.
  const std::string& last_failure() const override { return failure_; }

 private:
  struct Settled;
  bool settle(const ScanRequest& request, const std::string& database_dir, std::chrono::steady_clock::time_point deadline,
              std::string& output);
  // libclamav, else clamscan, with the database `settled` names.
  bool settle_without_clamd(const ScanRequest& request, Settled& settled, std::string& output);
  std::optional<ClamdConfig> usable_clamd(const ScanRequest& request, const std::string& database_dir,
                                          std::chrono::steady_clock::time_point deadline);
  ScanVerdict scan_file(const std::string& file, std::chrono::steady_clock::time_point deadline);
  ScanVerdict scan_files(const ScanRequest& request, std::chrono::steady_clock::time_point deadline,
                         std::string& output);
  ScanVerdict run_clamscan(const ScanRequest& request, std::string& output);
  ScanVerdict fail(const ScanRequest& request, std::string why, std::string& output);

  ScanEngineOptions options_;
  std::unique_ptr<Settled> settled_;
  std::string failure_;
};

}  // namespace dromlex
