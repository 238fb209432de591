/*
 * Wraps file system calls so that a DosError becomes a plain answer or is dropped, and tells a
 * whole copy by comparing two statuses.
 */
#include "processor/core/quiet_file_ops.h"

#include <string>

#include "common/dos_error.h"

namespace dromlex {

bool can_open_for_reading(FileSystem& fs, std::string_view name) {
  try {
    fs.open_for_reading(name);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

bool is_whole_copy(FileSystem& fs, std::string_view source, std::string_view copy) {
  const EntryStatus from = fs.status(source);
  const EntryStatus to = fs.status(copy);
  // The time must agree to the nanosecond, and both entries must be regular files; the contents
  // are not read.
  return from.kind == EntryKind::file && to.kind == EntryKind::file && from.size == to.size &&
         from.modified.tv_sec == to.modified.tv_sec && from.modified.tv_nsec == to.modified.tv_nsec;
}

void delete_quietly(FileSystem& fs, std::string_view name) {
  try {
    fs.delete_file(name);
  } catch (const DosError&) {
  }
}

}  // namespace dromlex
