#pragma once
// Whether another process may still be writing a host file, and putting a
// file and its name on the disk.
//
// A read lease (fcntl F_SETLEASE, F_RDLCK) is refused while any process
// has the file open for writing, so a lease granted proves that nobody is
// writing it at that moment; it is given back at once. A lease needs the
// file's owner or CAP_LEASE and a file system that grants leases; without
// one, a recent change of the content is the only sign left.

#include <ctime>
#include <string>
#include <vector>

namespace dromlex {

enum class LeaseProbe {
  granted,      // nobody has the file open for writing
  refused,      // some process has it open for writing
  unavailable,  // no lease can be had here: another owner, no leases
};

// Takes a read lease on `fd` (open for reading only) and gives it back.
// A writer that opens the file meanwhile waits the few instructions until
// it is given back; the lease break's signal is one ignored by default.
LeaseProbe probe_read_lease(int fd);

// True when `modified` lies less than `seconds` from `now`, on either side
// (a clock set back makes a fresh file look older, never a stale one new).
bool changed_recently(const std::timespec& modified, std::time_t now, int seconds);

// may_be_written of the file seam for the regular host file `path`: the
// lease probe, and where it is unavailable changed_recently with
// kRecentChangeSeconds. False when the file cannot be opened.
bool host_file_may_be_written(const std::string& path);

// A host file to put on the disk, and the directory that names it.
struct HostFileToSync {
  std::string path;
  std::string dir;
};

// Syncs the file systems that hold `files`, each once (syncfs); where a
// file system cannot be synced so, each of its files and then its
// directory. Throws DosError with the host's failure.
void sync_host_files(const std::vector<HostFileToSync>& files);

}  // namespace dromlex
