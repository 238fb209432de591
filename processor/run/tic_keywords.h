#pragma once
// Reading a TIC by its keywords, as the FidoNet TIC standard describes them:
// one keyword a line, in any order, without case, lines ending in CR LF or
// LF; unknown keywords are ignored. This is the reading of TICs from the
// producers that none of the three layouts knows.

#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// The TIC's values by keyword into a record for `tic_name` (its TIC list
// entry). Area is upper-cased and cut to 15 characters, as the layouts cut
// it, so that it meets the area tags of DROMLEX.CFG alike; the description
// is Desc with each Ldesc joined to it as ", " + line (the Ldesc lines alone
// when there is no Desc), cut at kDescriptionLimit; the first Replaces is
// `replaces`, the others `further_replaces`. A keyword given twice where it
// stands for one value keeps its first value. Never throws; an Area or File
// that is missing leaves its field empty (see keyword_tic_problem).
TicRecord read_tic_by_keywords(std::string_view tic_name, std::string_view text);

// The values that the three layouts never read (Size, Crc, Pw, the long
// name, Origin), looked up by keyword in `text` into `record`; every other
// field stays as it is.
void add_unpositioned_values(TicRecord& record, std::string_view text);

// Why a record of read_tic_by_keywords cannot be handled: "it has no Area
// line", "it has no File line", or empty when it can.
std::string keyword_tic_problem(const TicRecord& record);

}  // namespace dromlex
