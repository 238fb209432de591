#pragma once
// The failure of a file operation, carrying the short description that DOS
// gave for it. Steps that have a handling of their own catch it; otherwise it
// reaches main, which shows what() and ends the program.

#include <stdexcept>
#include <string>

namespace dromlex {

inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kInvalidDrive = "Invalid drive specification";

class DosError : public std::runtime_error {
 public:
  explicit DosError(const std::string& description) : std::runtime_error(description) {}
};

// The DOS description of a failed host call's errno: ENOENT "File not
// found", ENOTDIR "Path not found", ENOSPC/EDQUOT "Disk full", anything
// else (EACCES, EPERM, EROFS, EISDIR, ...) "Access denied".
const char* describe_errno(int err);

}  // namespace dromlex
