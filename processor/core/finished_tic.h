#pragma once
// A TIC whose work is done leaves the inbound directory with its file (DELETE
// mode after placement, import and removal; a NodeDiff deleted after
// unpacking). Two deletions cannot be one step: a run killed between them
// would leave the TIC without its file, and the next run would mark it
// .BIC as if its file had never come. So the TIC first takes the name
// NAME.FIC, which says that its work is done, then the file goes, then the
// .FIC. A .FIC that a stopped run left behind is settled by the next one
// (processor/run/interrupted_run.h).

#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// The extension of a TIC whose work is done and whose file is being deleted.
inline constexpr const char* kFinishedTicExtension = "FIC";

// "AB      .TIC" (or "AB.TIC") as the finished TIC's name "AB.FIC".
std::string finished_tic_name(std::string_view tic_name);

// In the inbound directory (current): deletes `file_name`, then the TIC
// `tic_name` (its TIC list entry), by way of its .FIC name. When the TIC
// cannot take that name (a file of that name is there already) the two are
// deleted as they are. Throws DosError when a deletion fails.
void delete_file_and_tic(FileSystem& fs, const std::string& file_name, const std::string& tic_name);

}  // namespace dromlex
