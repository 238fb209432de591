/*
 * Judges an unpacking by the room left on the work directory's disk and by the size of what was
 * written: before the tool starts, while it runs and after it ends. The constructor probes the
 * disk once and derives from that reading what must stay free; later probes are held against it. A
 * verdict other than within is remembered, and reason() puts it into words.
 */
#include "dos/programs/unpack_watch.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/unpack_limits.h"

namespace dromlex {
namespace {

// Inodes an unpacking leaves, as kFreeBytesKept leaves bytes: a bomb of
// empty members fills a disk as well as one of bytes.
constexpr std::uint64_t kFreeInodesKept = 4096;

std::string mib_text(std::uint64_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }

}  // namespace

std::optional<DiskRoom> host_disk_room(const std::string& host_dir) {
  struct statvfs vfs {};
  if (statvfs(host_dir.c_str(), &vfs) != 0) return std::nullopt;
  DiskRoom room;
  // f_bavail leaves out the blocks reserved for root and counts in units of f_frsize.
  room.free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  room.free_inodes = vfs.f_favail;
  // A file system that reports no inode total is judged by bytes alone; its zero free inodes would
  // otherwise look like a full disk.
  room.counts_inodes = vfs.f_files > 0;
  return room;
}

UnpackWatch::UnpackWatch(std::string work_dir, std::uint64_t archive_bytes, DiskRoomProbe probe)
    : work_dir_(std::move(work_dir)), probe_(std::move(probe)), bound_(unpacked_bound(archive_bytes)) {
  at_start_ = probe_(work_dir_);
  if (at_start_) {
    keep_bytes_ = free_bytes_to_keep(at_start_->free_bytes);
    // With 100000 free inodes 4096 are kept, with 1000 only 500, so a disk already short of them
    // is not judged full at once.
    keep_inodes_ = std::min(kFreeInodesKept, at_start_->free_inodes / 2);
  }
}

UnpackVerdict UnpackWatch::judge(UnpackVerdict verdict) {
  // A later within does not erase an earlier verdict, so the reason outlasts the tool's end.
  if (verdict != UnpackVerdict::within) verdict_ = verdict;
  return verdict;
}

bool UnpackWatch::disk_is_full(const DiskRoom& room) const {
  return room.free_bytes < keep_bytes_ || (room.counts_inodes && room.free_inodes < keep_inodes_);
}

UnpackVerdict UnpackWatch::before() {
  if (at_start_ && at_start_->free_bytes < kLeastRoomToUnpack) return judge(UnpackVerdict::no_room);
  return UnpackVerdict::within;
}

UnpackVerdict UnpackWatch::during() {
  // Without a first reading there is nothing to compare with; after() still checks the size.
  if (!at_start_) return UnpackVerdict::within;
  std::optional<DiskRoom> room = probe_(work_dir_);
  if (!room) return UnpackVerdict::within;
  if (disk_is_full(*room)) return judge(UnpackVerdict::no_room);
  // The disk's use counts every writer on it; only a walk counts this one.
  const std::uint64_t used = at_start_->free_bytes > room->free_bytes ? at_start_->free_bytes - room->free_bytes : 0;
  // The tree is walked only once the disk's use has passed the bound.
  if (used > bound_ && contents_bytes() > bound_) return judge(UnpackVerdict::too_large);
  return UnpackVerdict::within;
}

UnpackVerdict UnpackWatch::after() {
  if (contents_bytes() > bound_) return judge(UnpackVerdict::too_large);
  if (!at_start_) return UnpackVerdict::within;
  std::optional<DiskRoom> room = probe_(work_dir_);
  if (room && disk_is_full(*room)) return judge(UnpackVerdict::no_room);
  return UnpackVerdict::within;
}

std::string UnpackWatch::reason() const {
  switch (verdict_) {
    case UnpackVerdict::within:
      break;
    case UnpackVerdict::too_large:
      return "the unpacked contents passed " + mib_text(bound_) + "; nothing was kept";
    case UnpackVerdict::no_room:
      if (at_start_ && at_start_->free_bytes < kLeastRoomToUnpack) return "the disk is full";
      return "the disk is full (less than " + mib_text(keep_bytes_) + " would be left); nothing was kept";
  }
  return {};
}

std::uint64_t UnpackWatch::contents_bytes() const {
  std::uint64_t total = 0;
  std::error_code ec;
  std::vector<std::string> dirs = {work_dir_};
  while (!dirs.empty()) {
    std::string dir = std::move(dirs.back());
    dirs.pop_back();
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      struct stat st {};
      const std::string path = entry.path().string();
      // An entry removed since the listing is passed over, and lstat keeps links from being
      // followed out of the work directory.
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        dirs.push_back(path);
      } else if (S_ISREG(st.st_mode)) {
        total += static_cast<std::uint64_t>(st.st_size);
      }
    }
  }
  return total;
}

}  // namespace dromlex
