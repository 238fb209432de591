/*
 * Picks out keyword TICs whose file name DOS cannot hold and sets the TIC aside, leaving the file
 * itself alone.
 */
#include "processor/files/long_file_name.h"

#include "dos/fs/dos_name.h"
#include "processor/core/tic_set_aside.h"

namespace dromlex {

bool is_long_file_name(std::string_view file_name) {
  // An empty name, path or wildcard gives false, so its TIC is not set aside by this step.
  if (file_name.empty() || file_name.find_first_of(":\\/*?<>|") != std::string_view::npos) return false;
  for (unsigned char c : file_name) {
    if (c < 0x20) return false;
  }
  // TOOL.ZIP is valid and gives false.
  return !is_valid_dos_name(file_name);
}

std::optional<Next> set_aside_long_file_name(Run& run) {
  const TicRecord& tic = run.tic;
  if (!tic.read_by_keywords || !is_long_file_name(tic.file_name)) return std::nullopt;
  set_aside_tic(run, "*.bad", "BAD", LogLevel::always,
                "  ?? " + tic.file_name +
                    " is a long name that a DOS board cannot hold, and its TIC gives no 8.3 name; the file"
                    " stays in the inbound directory!");
  return Next::tic;
}

}  // namespace dromlex
