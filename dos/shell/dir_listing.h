#pragma once
// The lines of a DIR listing in MS-DOS's columns. Style 6 prints numbers
// with thousands separators, style 5 without; the processor reads the
// summary and free-space lines by their character positions, so the widths
// below are a contract:
//
//   entry     name 1-8, extension 10-12; size right-aligned in 13-22 (5) or
//             13-26 (6), "<DIR>" in 14-18; date MM-DD-YY from 24 (5) or 28
//             (6); time "hh:mma" in 34-39 (5) or 38-43 (6)
//   summary   count right-aligned in 1-9, " file(s)" in 10-17, bytes
//             right-aligned ending at 28 (5) or in 18-31 (6), " bytes"
//   free      bytes right-aligned ending at 28 (5) or 31 (6), " bytes free"
//
// Every line ends with CR LF.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace dromlex {

enum class ListingStyle { dos5, dos6 };

// The style a DOS_VERSION value selects: 5 and below style 5; unset, empty
// or anything else style 6.
ListingStyle listing_style_for(const char* dos_version);

// `value` in decimal, with "," between groups of three digits in style 6.
std::string listing_number(std::uint64_t value, ListingStyle style);

// The five header lines: empty, volume, serial number, "Directory of",
// empty. `directory` is the DOS directory listed ("C:\BBS").
std::string listing_header(char drive, std::string_view directory, std::uint32_t serial);

// One entry: `name` is the DOS name ("FILE.ZIP", "." or ".."); a directory
// shows "<DIR>" in place of the size. `modified` is shown in local time.
std::string listing_entry(std::string_view name, bool is_directory, std::uint64_t size,
                          std::time_t modified, ListingStyle style);

std::string listing_summary(std::uint64_t count, std::uint64_t bytes, ListingStyle style);
std::string listing_free(std::uint64_t free_bytes, ListingStyle style);

}  // namespace dromlex
