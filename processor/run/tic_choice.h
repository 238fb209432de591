#pragma once
// Which reading a TIC gets. A TIC that one of the three producer layouts
// reads with every line at its key positions beginning with the keyword the
// layout expects there is read by that layout, exactly as before; any other
// TIC (lines ending in LF alone, a producer none of the layouts knows) is
// read by its keywords. One record comes out of either reading.

#include <string_view>

#include "common/text_reader.h"
#include "processor/run/tic_parser.h"

namespace dromlex {

// Reads the TIC `tic` (at its start) named `tic_name` (its TIC list entry).
// For a layout TIC the record's unpositioned values (Size, Crc, Pw, the
// long name, Origin) are added from a look at its lines by keyword. Pure.
// Throws DosError when neither reading makes sense of it: a layout TIC
// that ends early or whose description cannot be cut fails as parse_tic
// fails; a keyword TIC without Area or File with the reason ("it has no
// Area line").
ParsedTic read_tic_text(std::string_view tic_name, const TextReader& tic);

}  // namespace dromlex
