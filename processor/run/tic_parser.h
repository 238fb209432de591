#pragma once
// Reading a .TIC file in the layout of its producer: the processor knows
// the line order of three TIC producers, picks one layout per TIC (by the
// TIC's name and its first item) and takes every value from its position in
// that layout. TICs of other producers are read by their keywords
// (tic_keywords.h); tic_choice.h decides which reading a TIC gets.

#include <optional>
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
  Keywords,  // none of the layouts: read by its keywords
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

// A layout reading and what the TIC's key positions held.
struct LayoutReading {
  std::optional<ParsedTic> parsed;  // nullopt when the layout failed
  std::string failure;              // then its DOS description
  // Every line that the layout took up at a key position (area, file,
  // description, from, and replaces where it reads one) began with the
  // keyword the layout expects there ("Area", "File", "Desc", "From",
  // "Replaces", in that case): true also for a TIC that ended before the
  // layout reached all of them.
  bool keys_match = true;

  // The parsed TIC; throws DosError(failure) when there is none.
  const ParsedTic& value() const;
};

// parse_tic without throwing, telling whether the TIC follows its layout.
LayoutReading read_by_layout(std::string_view tic_name, TextReader tic);

}  // namespace dromlex
