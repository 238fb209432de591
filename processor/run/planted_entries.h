#pragma once
// Entries of the inbound directory that DOS does not see but that would
// otherwise stop or confuse every run: a symbolic link (or FIFO, socket,
// device) under the name of one of the run's own files, which no file can
// be written through, and a .TIC that is such an entry, which the listing
// leaves out without a word. Looked at once, before the TIC list is made.

#include "processor/core/run.h"

namespace dromlex {

// In the inbound directory (current). A special entry named TICFILE.DAT,
// DICFILE.DAT or DIR.CAP is removed (never what a link points to), with an
// always entry "?? NAME in DIR was KIND; it was removed."; a .TIC that is
// a special entry is left alone with an always entry "?? NAME is KIND, not
// a TIC; it is left alone." Never throws: what cannot be looked at or
// removed is left as it is (writing through it then fails as before).
void deal_with_planted_entries(Run& run);

}  // namespace dromlex
