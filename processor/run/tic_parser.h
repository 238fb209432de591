#pragma once
// Reading a .TIC file. The processor does not look lines up by keyword: it
// knows the line order of each TIC producer, picks one layout per TIC (by the
// TIC's name and its first item) and takes every value from its position in
// that layout.

#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "processor/core/run.h"

namespace dromlex {

// The layout a TIC is read with.
enum class TicDialect {
  TickV200,  // name begins with "T", the creator line says 2.00
  TickV210,  // name begins with "T", any other creator line
  AllFix,    // name begins with "A"
  FileMgr,   // "Created by FileMgr" first, or any other name
};

// The label logged after the TIC name: " (Tick v2.00)", " (AllFix)", ...
std::string_view dialect_label(TicDialect dialect);

// The failure of a description line too short to be cut.
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";

struct ParsedTic {
  TicRecord record;  // every field but file_size, which stays 0
  TicDialect dialect = TicDialect::FileMgr;
};

// Parses the TIC `tic` (positioned at its start) named `tic_name` (its TIC
// list entry). Pure: reads nothing but `tic`. Throws DosError(kInputPastEnd)
// when the TIC ends before its layout has read all its items, and
// DosError(kIllegalFunctionCall) when the description line with its joined
// pieces is shorter than four characters.
ParsedTic parse_tic(std::string_view tic_name, TextReader tic);

}  // namespace dromlex
