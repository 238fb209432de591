#pragma once
// Which directory holds the ClamAV signature database a scan uses.

#include <string>

namespace dromlex {

// True when the host directory `dir` holds a ClamAV database file (.cvd,
// .cld, .hdb, .ndb, .ldb, ... in either case).
bool holds_clamav_database(const std::string& dir);

// The scanner's own directory when it holds a database, else ClamAV's
// default directory `default_dir`.
std::string database_directory_for(const std::string& scanner_dir, const std::string& default_dir);

// True when `a` and `b` name the same directory (through links too).
bool same_directory(const std::string& a, const std::string& b);

}  // namespace dromlex
