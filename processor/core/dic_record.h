#pragma once
// The record of the TICs that COPY mode renamed to .DIC: dicfile.dat in the
// inbound directory, one TIC name a line, written before each rename. The
// completion gives .TIC back to the TICs it names, one by one, and to
// nothing else: a data file that happens to end in .DIC stays as it is, and
// the TICs of a run that was stopped before its completion are restored by
// the next one.

#include <string>

#include "processor/core/run.h"

namespace dromlex {

inline constexpr const char* kDicRecordName = "dicfile.dat";

// In the inbound directory: records run.tic.tic_name, then runs
// "ren " + tic_name + " *.DIC". True when the TIC has left its .TIC name;
// false when a .DIC of that name exists already (nothing is recorded or
// renamed) or REN refused. Throws DosError when the record cannot be
// written (nothing is renamed then).
bool rename_tic_to_dic(Run& run);

// In the inbound directory: "ren NAME.DIC *.TIC" for every recorded name.
// The record is deleted, or rewritten with the names whose rename was
// refused (a new .TIC of that name arrived meanwhile), for the next run.
void restore_recorded_tics(Run& run);

}  // namespace dromlex
