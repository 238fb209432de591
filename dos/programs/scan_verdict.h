#pragma once
// What a scan says of a file (or of all the files of a directory): nothing
// found, a signature found, or no scan at all. What was not scanned is
// never clean.

#include <string>
#include <utility>

namespace dromlex {

struct ScanVerdict {
  enum class Kind { clean, infected, not_scanned };
  Kind kind = Kind::not_scanned;
  // The signature's name for infected; why there was no scan for
  // not_scanned; empty for clean.
  std::string detail;

  static ScanVerdict clean() { return {Kind::clean, {}}; }
  static ScanVerdict infected(std::string name) { return {Kind::infected, std::move(name)}; }
  static ScanVerdict not_scanned(std::string why) { return {Kind::not_scanned, std::move(why)}; }
};

}  // namespace dromlex
