#pragma once
// A ClamAV signature database loaded into this process with libclamav,
// ready to scan open files. Loading takes the time and memory of the
// database's size (seconds and about a gigabyte for the full official
// one); scanning a file with it afterwards costs only the file. Destroying
// it gives the memory back to the system.

#include <chrono>
#include <memory>
#include <string>

#include "dos/programs/scan_verdict.h"

struct cl_engine;

namespace dromlex {

class LoadedDatabase {
 public:
  enum class Problem {
    none,
    library,   // libclamav could not start (or refused memory for an engine)
    database,  // the database cannot be read or is damaged
  };

  // Loads every database file of the host directory `dir`, each scan
  // limited to `scan_time_limit`. nullptr with `problem` and `why` set when
  // it cannot.
  static std::unique_ptr<LoadedDatabase> load(const std::string& dir, std::chrono::milliseconds scan_time_limit,
                                              Problem& problem, std::string& why);
  ~LoadedDatabase();
  LoadedDatabase(const LoadedDatabase&) = delete;
  LoadedDatabase& operator=(const LoadedDatabase&) = delete;

  const std::string& directory() const { return dir_; }
  unsigned signatures() const { return signatures_; }
  // libclamav leaves a file unscanned, and yet calls it clean, once its
  // scan has taken this long.
  std::chrono::milliseconds scan_time_limit() const { return scan_time_limit_; }

  // Scans the open regular file `fd` (`name` for ClamAV's messages) with
  // archives and other containers opened, as clamscan does by default.
  ScanVerdict scan(int fd, const std::string& name) const;

 private:
  LoadedDatabase(std::string dir, cl_engine* engine, unsigned signatures, std::chrono::milliseconds scan_time_limit);
  std::string dir_;
  cl_engine* engine_;
  unsigned signatures_;
  std::chrono::milliseconds scan_time_limit_;
};

// Where ClamAV keeps its database when nothing else is named: the directory
// freshclam fills (/var/lib/clamav on Debian).
std::string clamav_default_database_directory();

}  // namespace dromlex
