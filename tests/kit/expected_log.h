#pragma once
// The activity-log lines that tests expect of a dromlex run, with the time
// texts masked as mask_times() masks them ("hh:mm:ss", "mm-dd-yy"): the
// start lines, the mode line, a TIC's processing line and detail block, the
// not-scanned notice and the summary block. Numbers are printed as the log
// prints them (format_number).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex::testing {

using Lines = std::vector<std::string>;

// `a` followed by `b`.
Lines operator+(Lines a, const Lines& b);
// The parts one after another.
Lines join(std::initializer_list<Lines> parts);

// The lines at the start of every run: the date, its underline and the
// start line.
Lines start_lines();

// The mode line for the file_mode setting: "COPY" or "DELETE".
std::string mode_line(std::string_view file_mode);

// "!! Processed files are -not- being scanned for viruses!".
std::string not_scanned_line();

// A TIC's processing line, "(Filemgr GAMMA/0.31)" as the announcing
// program, and its detail block (file, size, description, from 2:2/0), at
// log level 2.
Lines tic_opening(const std::string& tic, const std::string& file, long size, const std::string& desc);

// The run's totals as the summary reports them.
struct Totals {
  int processed = 0;
  int bad = 0;
  int nodediffs = 0;
  int viruses = 0;
  int placed = 0;
  long bytes = 0;
};

// The summary block that ends a run, blank lines included.
Lines summary(const Totals& totals);

// The log of one run: start lines, the mode line of `file_mode`, `body`,
// the summary.
Lines whole_log(std::string_view file_mode, const Lines& body, const Totals& totals);

// Masks the time texts: "HH:MM:SS" at the start of a line becomes
// "hh:mm:ss", and a date line "MM-DD-YY" alone becomes "mm-dd-yy".
Lines mask_times(Lines lines);

}  // namespace dromlex::testing
