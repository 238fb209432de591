#pragma once
// The failure of a file operation, carrying the short description that DOS
// gave for it and, where the seam knows it, the path it is about. Steps that
// have a handling of their own catch it and compare what(), the
// description alone, which is also all that log lines carry; otherwise it
// reaches main, which shows it with its path (shown_failure) and ends the
// program.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dromlex {

inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kInvalidDrive = "Invalid drive specification";
// The disk itself failed (EIO): a bad sector, a cable, a server gone. It may
// pass, so what it concerns is tried again later rather than set aside.
inline constexpr const char* kReadFault = "Read fault";
inline constexpr const char* kWriteFault = "Write fault";
inline constexpr const char* kGeneralFailure = "General failure";

class DosError : public std::runtime_error {
 public:
  explicit DosError(const std::string& description) : std::runtime_error(description) {}

  // The DOS path the failed operation was about ("C:\UTIL"); empty when
  // nothing named one.
  const std::string& path() const { return path_; }
  // Names `path` as the one the failure is about, unless one is named
  // already (the innermost naming knows best).
  void name_path(std::string_view path) {
    if (path_.empty()) path_ = path;
  }

 private:
  std::string path_;
};

// What a screen or standard error shows of `failure`: its description and,
// for a DosError that names a path, " - " and the path ("Path not found -
// C:\UTIL"), as DOS names the file of a failed TYPE or COPY.
std::string shown_failure(const std::exception& failure);

// The DOS description of a failed host call's errno: ENOENT "File not
// found", ENOTDIR "Path not found", ENOSPC/EDQUOT "Disk full", EIO
// "General failure", anything else (EACCES, EPERM, EROFS, EISDIR, ...)
// "Access denied".
const char* describe_errno(int err);
// The same for a failed read ("Read fault" for EIO) and write ("Write
// fault" for EIO).
const char* describe_read_errno(int err);
const char* describe_write_errno(int err);
// True for the descriptions of a failing disk (EIO), which may pass.
bool is_disk_failure(std::string_view description);

}  // namespace dromlex
