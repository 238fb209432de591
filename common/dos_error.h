#pragma once
// The failure of a file operation, carrying the short description that DOS
// gave for it. Steps that have a handling of their own catch it; otherwise it
// reaches main, which shows what() and ends the program.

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
};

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
