#pragma once
// Test support for the scanners: the EICAR test file and its one-line
// ClamAV signature, and scan engines that take one way to scan only, with
// neither the system's clamd nor its database, so that a test sees the
// way it asked for and nothing of the machine it runs on.

#include <string>

#include "dos/programs/scan_engine.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

// The EICAR anti-virus test file, put together at run time so that this
// source is no test file itself.
inline std::string eicar() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!" + "$H+H*";
}

// ClamAV's MD5 signature line for the EICAR text.
inline std::string eicar_signature() { return "44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n"; }

// A signature file that ClamAV refuses to load.
inline std::string damaged_signature() { return "this is no signature\n"; }

// No clamd but one a test names by a clamd.conf in the scanner's
// directory; ClamAV's default database is `tmp`'s empty "no-database".
inline ScanEngineOptions test_scan_options(const TempDir& tmp) {
  tmp.make_dirs("no-database");
  ScanEngineOptions options;
  options.default_database_dir = tmp.file("no-database");
  return options;
}

// The ways to scan, each alone.
enum class ScanWay { clamd, libclamav, clamscan };

inline const char* way_name(ScanWay way) {
  return way == ScanWay::clamd ? "clamd" : way == ScanWay::libclamav ? "libclamav" : "clamscan";
}

// test_scan_options with only `way` allowed (clamd: the one a clamd.conf
// in the scanner's directory names).
inline ScanEngineOptions only(ScanWay way, const TempDir& tmp) {
  ScanEngineOptions options = test_scan_options(tmp);
  options.use_libclamav = way == ScanWay::libclamav;
  options.clamscan = way == ScanWay::clamscan ? "clamscan" : "";
  return options;
}

inline ScanEngine::Path path_of(ScanWay way) {
  return way == ScanWay::clamd       ? ScanEngine::Path::clamd
         : way == ScanWay::libclamav ? ScanEngine::Path::libclamav
                                     : ScanEngine::Path::clamscan;
}

}  // namespace dromlex
