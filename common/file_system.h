#pragma once
// The narrow view of the DOS file system that the shared text-file code and
// the programs' steps need. Names are DOS paths: drive letters, "\" (or "/"),
// "." and "..", relative to the current drive and directory; lookups ignore
// case. The DOS stand-in (dos/dos_file_system.h) implements it; tests may
// swap it.

#include <string>
#include <string_view>

namespace dromlex {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Host path of the existing regular file `name`, for "open for reading".
  // Throws DosError(kFileNotFound) when there is no such regular file (a
  // directory, a link to nowhere or a device counts as missing), or
  // DosError(kPathNotFound) when its directory does not exist.
  virtual std::string path_to_read(std::string_view name) = 0;

  // Host path at which `name` is to be created or emptied, for "open for
  // writing" and "open for appending": the existing entry that matches
  // without case, else the name in upper case inside the existing
  // directory. Throws DosError(kPathNotFound) when the directory does not
  // exist, DosError(kAccessDenied) when the name is a directory or no valid
  // DOS name.
  virtual std::string path_to_write(std::string_view name) = 0;

  // Removes the regular file `name`. Throws DosError(kFileNotFound) or
  // DosError(kPathNotFound) as for reading, kAccessDenied when refused.
  virtual void delete_file(std::string_view name) = 0;

  // Makes the directory `dos_path` current on its drive; the current drive
  // does not change. Throws DosError(kPathNotFound).
  virtual void change_directory(std::string_view dos_path) = 0;
};

}  // namespace dromlex
