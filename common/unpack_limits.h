#pragma once
// How far one unpacking may go, and how an unpacker says that it went no
// further: the contract between the unpackers (the built-in ones stop a
// tool at these limits) and the processor that reads their errorlevel.
//
// An archive may unpack to at most the larger of kLeastUnpackedBound and
// kUnpackedSizeFactor times its own size, and may not take the disk of its
// target below kFreeBytesKept free (or below half of what was free when it
// began, where that is less). Past either, the unpacker is stopped, nothing
// it wrote is kept, and its errorlevel says which limit it met. A disk with
// less than kLeastRoomToUnpack free is full: nothing is unpacked there.

#include <algorithm>
#include <cstdint>

namespace dromlex {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A bomb of 4 GiB of zeros in a 4 MB ZIP stops at 1 GiB; an archive of a
// few hundred MB unpacks whole however well it was compressed, and a larger
// one as long as it does not compress better than 16 to 1.
inline constexpr std::uint64_t kLeastUnpackedBound = 1024 * kMiB;
inline constexpr std::uint64_t kUnpackedSizeFactor = 16;
// What an unpacking leaves free for the rest of the run: the log, the
// capture files, the copy into an area, the file base.
inline constexpr std::uint64_t kFreeBytesKept = 16 * kMiB;
inline constexpr std::uint64_t kLeastRoomToUnpack = 1 * kMiB;

// The most bytes an archive of `archive_bytes` may unpack to.
constexpr std::uint64_t unpacked_bound(std::uint64_t archive_bytes) {
  return std::max(kLeastUnpackedBound, archive_bytes > UINT64_MAX / kUnpackedSizeFactor
                                           ? UINT64_MAX
                                           : archive_bytes * kUnpackedSizeFactor);
}

// The free bytes an unpacking must leave on a disk that had `free_at_start`.
constexpr std::uint64_t free_bytes_to_keep(std::uint64_t free_at_start) {
  return std::min(kFreeBytesKept, free_at_start / 2);
}

// The unpacker's errorlevel when the disk of its target is full: it had
// less than kLeastRoomToUnpack free, or the unpacking took it below what
// it must keep (PKUNZIP's own "disk full").
inline constexpr int kUnpackerNoRoom = 50;
// The unpacker's errorlevel when it was stopped for the archive's sake: its
// contents passed unpacked_bound, or it ran past its time limit.
inline constexpr int kUnpackerStopped = 60;

// True for the errorlevel of an unpacker that a signal ended (128 + the
// signal, as the interpreter gives it for a host program): it was killed,
// not refused by the archive, and may do better another time.
constexpr bool ended_by_signal(int errorlevel) { return errorlevel > 128 && errorlevel <= 128 + 64; }

}  // namespace dromlex
