#include "processor/core/finished_tic.h"

#include "common/dos_error.h"
#include "dos/fs/dos_name.h"

namespace dromlex {

std::string finished_tic_name(std::string_view tic_name) {
  const std::string name = drop_blanks_before_dot(tic_name);
  return name.substr(0, name.find('.')) + "." + kFinishedTicExtension;
}

void delete_file_and_tic(FileSystem& fs, const std::string& file_name, const std::string& tic_name) {
  const std::string finished = finished_tic_name(tic_name);
  std::string tic = tic_name;
  try {
    fs.rename(tic, finished);
    tic = finished;
  } catch (const DosError&) {
    // Taken by a file that is no TIC of ours: the TIC goes as it is.
  }
  fs.delete_file(file_name);
  fs.delete_file(tic);
}

}  // namespace dromlex
