#pragma once
// Keeps one unpacking within the limits of common/unpack_limits.h while the
// tool runs, and judges what it left when it ended: the bytes written into
// its work directory and the room left on the disk.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dromlex {

// What a disk has free, as statvfs tells it to an unprivileged writer.
struct DiskRoom {
  std::uint64_t free_bytes = 0;
  std::uint64_t free_inodes = 0;
  bool counts_inodes = false;  // false where the file system has no fixed number of them
};

// The room on the disk that holds `host_dir`; nullopt when it cannot be told.
using DiskRoomProbe = std::function<std::optional<DiskRoom>(const std::string& host_dir)>;
std::optional<DiskRoom> host_disk_room(const std::string& host_dir);

enum class UnpackVerdict {
  within,     // nothing passed
  too_large,  // the contents passed their bound
  no_room,    // the disk was full, or the unpacking took what it must keep
};

class UnpackWatch {
 public:
  // Watches the unpacking of an archive of `archive_bytes` into the
  // existing directory `work_dir`, which holds nothing else; the disk's
  // room is taken now.
  UnpackWatch(std::string work_dir, std::uint64_t archive_bytes, DiskRoomProbe probe = host_disk_room);

  // The bytes the contents may take.
  std::uint64_t bound() const { return bound_; }
  // Before the tool starts: no_room when the disk has less than
  // kLeastRoomToUnpack free.
  UnpackVerdict before();
  // While the tool runs, cheaply: the disk's room, and the contents' size
  // when the disk's use says that they may have passed their bound.
  UnpackVerdict during();
  // After the tool ended: the contents' size, then the disk's room.
  UnpackVerdict after();
  // The last verdict that was not `within` (`within` when none).
  UnpackVerdict verdict() const { return verdict_; }
  // Why the unpacking was stopped, for the tool's output; empty for within.
  std::string reason() const;

 private:
  UnpackVerdict judge(UnpackVerdict verdict);
  bool disk_is_full(const DiskRoom& room) const;
  // The bytes of the regular files below work_dir_ (never through a link).
  std::uint64_t contents_bytes() const;

  std::string work_dir_;
  DiskRoomProbe probe_;
  std::uint64_t bound_;
  std::optional<DiskRoom> at_start_;
  std::uint64_t keep_bytes_ = 0;
  std::uint64_t keep_inodes_ = 0;
  UnpackVerdict verdict_ = UnpackVerdict::within;
};

}  // namespace dromlex
