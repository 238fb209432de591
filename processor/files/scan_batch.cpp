/*
 * Builds the scanner's batch file as a list of lines and translates the number that batch writes
 * back into an outcome. The two halves must agree: each number echoed by scan_batch_lines is one
 * scan_outcome compares against, and both choose their table through scans_with_tbscan. A label
 * added to one table therefore needs its case in the other.
 */
#include "processor/files/scan_batch.h"

#include <utility>

namespace dromlex {
namespace {

// One label of a scan batch: the errorlevel that jumps to it and the number
// it writes.
struct BatchLabel {
  const char* label;
  const char* number;
};

// An "if errorlevel N goto LABEL" line.
struct BatchTest {
  const char* level;
  const char* label;
};

std::vector<std::string> batch(std::string scanner_line, std::vector<BatchTest> tests,
                               std::vector<BatchLabel> labels) {
  std::vector<std::string> lines{"@echo off", std::move(scanner_line)};
  // "if errorlevel N" holds for N and anything above it, so the tests must run from the highest
  // level down; with 0 first, every exit code would jump to the last label.
  for (const auto& t : tests) lines.push_back(std::string("if errorlevel ") + t.level + " goto " + t.label);
  for (size_t i = 0; i < labels.size(); ++i) {
    lines.push_back(std::string(":") + labels[i].label);
    lines.push_back(std::string("echo ") + labels[i].number + " >virus.cap");
    // The last label needs no jump, as it runs straight into :done.
    if (i + 1 < labels.size()) lines.push_back("goto done");
  }
  lines.push_back(":done");
  return lines;
}

}  // namespace

bool scans_with_tbscan(const Settings& settings) { return settings.virus_scanner == "TBAV"; }

std::vector<std::string> scan_batch_lines(const Settings& s) {
  std::string scratch = s.inbound_path + "\\wrk";
  if (scans_with_tbscan(s)) {
    // Codes between two tests take the lower one: 3 goes to error, and 5 to 254 go to five. Level
    // 4 shares that label, so it is written as 5.
    return batch(s.scanner_path + "\\tbscan.exe " + scratch + " nb nm ba",
                 {{"255", "failed"}, {"5", "five"}, {"4", "five"}, {"2", "error"}, {"1", "one"}, {"0", "okay"}},
                 {{"failed", "255"}, {"five", "5"}, {"error", "2"}, {"one", "1"}, {"okay", "0"}});
  }
  // Code 4 is caught by the test for 3, 6 by the test for 5, and anything above 7 by the test for
  // 7.
  return batch(s.scanner_path + "\\f-prot.exe " + scratch + " /ANALYSE /NOBOOT /NOMEM /OLD /SILENT",
               {{"7", "seven"}, {"5", "five"}, {"3", "three"}, {"2", "two"}, {"1", "one"}, {"0", "zero"}},
               {{"seven", "7"}, {"five", "5"}, {"three", "3"}, {"two", "2"}, {"one", "1"}, {"zero", "0"}});
}

ScanOutcome scan_outcome(const Settings& settings, const std::string& r) {
  if (scans_with_tbscan(settings)) {
    if (r == "0" || r == "1") return ScanOutcome::clean;
    if (r == "5") return ScanOutcome::virus;
    if (r == "255") return ScanOutcome::self_check_failed;
    return ScanOutcome::critical_error;
  }
  // The same number differs by scanner: 5 is clean here but a virus for TBSCAN. A 1, or an empty
  // result, falls through to critical_error.
  if (r == "0" || r == "5") return ScanOutcome::clean;
  if (r == "2") return ScanOutcome::self_check_failed;
  if (r == "3") return ScanOutcome::virus;
  if (r == "7") return ScanOutcome::not_enough_memory;
  return ScanOutcome::critical_error;
}

}  // namespace dromlex
