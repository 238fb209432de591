/*
 * Builds the log text a test expects and masks the real log so that the two can be compared as
 * vectors of lines. whole_log() puts the fixed blocks around a body that the test assembles, for
 * instance from tic_opening() and not_scanned_line(), with operator+ or join(). The builders write
 * the placeholders that mask_times() puts into a real log, so both sides must use the same
 * spelling.
 */
#include "tests/kit/expected_log.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

#include "common/number_format.h"

namespace dromlex::testing {
namespace {

// The conversion to float rounds large values: 16777217 becomes 16777216. Any space between a
// figure and the words around it in summary() must come from this text.
std::string number(long n) { return format_number(static_cast<float>(n)); }

// The caller must have checked the length, as the positions are not checked here. The cast matters
// because isdigit() is undefined for negative char values.
bool is_digits(std::string_view text, std::initializer_list<int> positions) {
  return std::all_of(positions.begin(), positions.end(), [&](int i) {
    return std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])) != 0;
  });
}

bool starts_with_time(std::string_view line) {
  return line.size() >= 8 && line[2] == ':' && line[5] == ':' && is_digits(line, {0, 1, 3, 4, 6, 7});
}

bool is_date_line(std::string_view line) {
  // The length must be exactly 8, so "03-14-1995" with its 10 characters is no date line.
  return line.size() == 8 && line[2] == '-' && line[5] == '-' && is_digits(line, {0, 1, 3, 4, 6, 7});
}

}  // namespace

// `a` is a copy of its own, so adding a list to itself works.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all = std::move(all) + part;
  return all;
}

Lines start_lines() { return {"mm-dd-yy", "~~~~~~~~", "hh:mm:ss  >> Dromlex Firing up."}; }

std::string mode_line(std::string_view file_mode) {
  // Any value but the exact text "DELETE" gives the copy line.
  return file_mode == "DELETE"
             ? "hh:mm:ss  !! DELETE MODE: Files and .TICs are deleted after processing."
             : "hh:mm:ss  !! COPY MODE: Files/.TICs stay in inbound directory after processing.";
}

std::string not_scanned_line() { return "hh:mm:ss  !! Processed files are -not- being scanned for viruses!"; }

Lines tic_opening(const std::string& tic, const std::string& file, long size, const std::string& desc) {
  return {"hh:mm:ss  ** Processing " + tic + " (Filemgr GAMMA/0.31)",
          "              File:  " + file,
          "              Size: " + number(size),
          "              Desc:  " + desc,
          "              From:  2:2/0"};
}

Lines summary(const Totals& t) {
  return {"hh:mm:ss  !! Process Successfully Completed.",
          "                 Number of Tics Processed....: " + number(t.processed),
          "                 Bad Tics Processed..........: " + number(t.bad),
          "                 NodeDiffs Processed.........: " + number(t.nodediffs),
          "                 Tics Reported Virus Infected: " + number(t.viruses),
          "                " + number(t.placed) + "File(s) Moved/Copied, Totaling" + number(t.bytes) + "bytes.",
          " ",
          " "};
}

Lines whole_log(std::string_view file_mode, const Lines& body, const Totals& totals) {
  return start_lines() + Lines{mode_line(file_mode)} + body + summary(totals);
}

Lines mask_times(Lines lines) {
  for (std::string& line : lines) {
    if (is_date_line(line)) {
      line = "mm-dd-yy";
    } else if (starts_with_time(line)) {
      // Only the 8 characters of the time are replaced; the message after them is still compared.
      line.replace(0, 8, "hh:mm:ss");
    }
  }
  return lines;
}

}  // namespace dromlex::testing
