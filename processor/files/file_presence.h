#pragma once
// The presence test that opens the file pipeline, and the handling of a TIC
// whose announced file is missing (the TIC becomes .BIC).

#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// True when `file_name` may name a file of the inbound directory at all:
// not empty, none of blank ":" "\" "/" "*" "?" "<" ">" "|", and a valid
// 8.3 DOS name (so no "." or "..", no "+" or ";" that a command would read
// as more than one name, no control character). Only such a name ever
// reaches a command line.
bool is_acceptable_file_name(std::string_view file_name);

// True for the names of the processor's own files in the inbound directory
// (the TIC list, the .DIC record, capture and scratch files, the waiting
// File_Id.Diz, the scratch directory) and for names with an extension of
// the TIC family (.TIC, .DIC, .BIC, .BAD, .VIC, .SIC); case is ignored. A TIC
// that announces one would publish the run's work or a TIC as a file.
bool is_processor_file_name(std::string_view file_name);

// Clears run.diz_found (it belongs to the file now entering the pipeline)
// and tells whether run.tic.file_name is an acceptable name of a regular
// file that can be opened for reading in the current (inbound) directory
// and no processor file name. A symbolic link counts as missing.
bool file_is_present(Run& run);

// The missing-file handling: screen rows 16-18, "ren TIC *.b*", bad_tics + 1,
// the level-2 log entry, rows 17-18 cleared. Returns Next::rebuild, or
// Next::tic when REN left the TIC under its .TIC name (a .BIC of that name
// exists already); that is told in one always entry instead.
Next handle_missing_file(Run& run);

}  // namespace dromlex
