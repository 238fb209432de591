/*
 * Chooses a scan's signature directory by file names, not contents. The scanner's own directory
 * wins as soon as one regular file in it has a known signature extension; otherwise the default is
 * returned unchecked. A separate comparison tells whether two paths lead to one directory, even
 * when they cannot be looked up.
 */
#include "dos/programs/clamav_database.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "common/text_case.h"

namespace dromlex {
namespace {

// The extensions (upper case) of the files ClamAV loads as signatures.
constexpr const char* kDatabaseExtensions[] = {
    ".CVD", ".CLD", ".CUD", ".CDB", ".CRB", ".CBC", ".FP",  ".SFP", ".FTM", ".GDB", ".HDB",
    ".HDU", ".HSB", ".HSU", ".IDB", ".IGN", ".IGN2", ".IMP", ".LDB", ".LDU", ".MDB", ".MDU",
    ".MSB", ".MSU", ".NDB", ".NDU", ".PDB", ".PWDB", ".WDB", ".YAR", ".YARA"};

bool is_database_file_name(const std::string& name) {
  size_t dot = name.rfind('.');
  // A name without a dot, or with just a leading one such as ".cvd", has no extension;
  // "daily.cvd.bak" counts as ".BAK".
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = to_upper_ascii(name.substr(dot));
  return std::any_of(std::begin(kDatabaseExtensions), std::end(kDatabaseExtensions),
                     [&](const char* known) { return extension == known; });
}

}  // namespace

bool holds_clamav_database(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  // With ec, a missing directory gives an empty range, so the answer is false instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && is_database_file_name(entry.path().filename().string())) {
      return true;
    }
  }
  return false;
}

std::string database_directory_for(const std::string& scanner_dir, const std::string& default_dir) {
  return holds_clamav_database(scanner_dir) ? scanner_dir : default_dir;
}

bool same_directory(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  auto normal = [](const std::string& path) {
    // lexically_normal keeps a trailing slash: "/db/./x/" becomes "/db/x/" and then "/db/x", while
    // a lone "/" stays.
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  };
  return normal(a) == normal(b);
}

}  // namespace dromlex
