#include "processor/files/nodediff.h"

#include <set>
#include <string>
#include <tuple>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "common/unpack_limits.h"
#include "dos/fs/dos_name.h"
#include "processor/core/activity_log.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/files/kept_in_inbound.h"
#include "processor/files/unpack_faults.h"
#include "processor/files/unpacker_failure.h"

namespace dromlex {
namespace {

// One of the three NodeDiff unpackers: the name logged, the name the
// failure message spells, and the start of its command line.
struct NodeDiffUnpacker {
  const char* archiver;      // nodediff_archiver value
  const char* log_name;      // "with ..." in the log
  const char* failure_name;  // "There was a problem executing ..."
  const char* command;       // program and switches, after archiver_path + "\"
};

constexpr NodeDiffUnpacker kUnpackers[] = {
    {"PKUNPAK", "Pkunpak.Exe.", "Pkunpak.Exe.", "pkunpak.exe "},
    {"PKUNZIP", "Pkunzip.Exe.", "Pkunzip.Exe.", "pkunzip.exe "},
    {"ARJ", "Arj.Exe.", "Arj.exe.", "arj.exe e "},
};

const NodeDiffUnpacker* find_unpacker(const std::string& archiver) {
  for (const auto& u : kUnpackers)
    if (archiver == u.archiver) return &u;
  return nullptr;
}

// DOS names have no case: nodediff.a12 is a NodeDiff too.
bool is_nodediff(const Run& run) {
  return run.settings.nodediff_enabled == "Y" && to_upper_ascii(run.tic.file_name.substr(0, 8)) == "NODEDIFF";
}

// The capture file goes on this path too, so that no run leaves one behind.
NodeDiffOutcome fail(Run& run, const NodeDiffUnpacker& unpacker) {
  delete_quietly(run.fs, "nd.cap");
  show_unpacker_failure(run, unpacker.failure_name, "directory you said it does in Dromlex.Cfg.");
  return NodeDiffOutcome::failed;
}

// A file of the NodeDiff directory as one look saw it: which file, and when
// it (or its entry) last changed. An unpacked member is a new file or a
// rewritten one, so its footprint was not there before.
using Footprint = std::tuple<std::uint64_t, std::uint64_t, long long, long>;

// The footprints of the files in the NodeDiff directory that hold
// something; none when it cannot be listed.
std::set<Footprint> nonempty_files(Run& run) {
  std::set<Footprint> files;
  const std::string& dir = run.settings.nodediff_dir;
  try {
    for (const ListedEntry& entry : run.fs.list(dos_join(dir, "*.*"))) {
      if (entry.is_directory) continue;
      EntryStatus status = run.fs.status(dos_join(dir, entry.name));
      if (status.kind != EntryKind::file || status.size == 0) continue;
      files.insert({status.identity.device, status.identity.inode, status.changed.tv_sec, status.changed.tv_nsec});
    }
  } catch (const DosError&) {
  }
  return files;
}

// True when the unpacking wrote a file with something in it that `before`
// did not have.
bool unpacked_something(Run& run, const std::set<Footprint>& before) {
  for (const Footprint& file : nonempty_files(run)) {
    if (!before.count(file)) return true;
  }
  return false;
}

// The NodeDiff could not be unpacked for `why`, which may pass: archive and
// TIC wait for a later run.
NodeDiffOutcome keep_for_later(Run& run, const std::string& why) {
  keep_in_inbound(run, run.tic.file_name + " could not be decompressed!", not_decompressed_entry(run, why));
  return NodeDiffOutcome::kept_in_inbound;
}

// Deletes the archive and its TIC from the inbound directory.
NodeDiffOutcome delete_archive_and_tic(Run& run, const NodeDiffUnpacker& unpacker) {
  const TicRecord& tic = run.tic;
  log_entry(run, LogLevel::two, "  !! Deleting " + tic.file_name + " and " + tic.tic_name);
  try {
    run.fs.delete_file(tic.file_name);
    run.fs.delete_file(tic.tic_name);
  } catch (const DosError&) {
    return fail(run, unpacker);
  }
  return NodeDiffOutcome::deleted;
}

}  // namespace

NodeDiffOutcome handle_nodediff(Run& run) {
  if (!is_nodediff(run)) return NodeDiffOutcome::not_unpacked;
  const Settings& s = run.settings;
  const TicRecord& tic = run.tic;
  const NodeDiffUnpacker* unpacker = find_unpacker(s.nodediff_archiver);
  if (!unpacker) {
    // dromcfg offers only the three unpackers; a hand-edited value has no
    // command, so the archive travels on as an ordinary file.
    log_entry(run, LogLevel::always,
              "  ?? \"" + s.nodediff_archiver + "\" is no NodeDiff decompressor; " + tic.file_name +
                  " was not decompressed.");
    return NodeDiffOutcome::not_unpacked;
  }

  show_pieces(run, 17, 17,
              {{15, "Decompressing "}, {14, tic.file_name}, {15, " to "}, {14, s.nodediff_dir}, {15, ".."}});
  log_entry(run, LogLevel::one,
            "  -- Decompressing " + tic.file_name + " to " + s.nodediff_dir + " with " + unpacker->log_name);

  if (auto full = no_room_to_unpack(run, s.nodediff_dir)) return keep_for_later(run, *full);
  const std::set<Footprint> before = nonempty_files(run);
  std::string command = s.archiver_path + "\\" + unpacker->command + tic.file_name + " " + s.nodediff_dir + " >nd.cap";
  if (!run.shell.run_command(command)) return fail(run, *unpacker);
  const int errorlevel = run.shell.errorlevel();
  run.counters.nodediffs_processed += 1;
  try {
    run.fs.delete_file("nd.cap");
  } catch (const DosError&) {
    return fail(run, *unpacker);
  }

  // A killed unpacker, or a disk that filled up (an unpacker may even say
  // that all went well): nothing is judged, archive and TIC wait.
  if (ended_by_signal(errorlevel)) return keep_for_later(run, interrupted_reason(unpacker->log_name, errorlevel));
  if (errorlevel == kUnpackerNoRoom) return keep_for_later(run, "the disk of " + s.nodediff_dir + " is full");
  if (auto full = no_room_to_unpack(run, s.nodediff_dir)) return keep_for_later(run, *full);
  // Success is a file with something in it, new or written anew.
  const bool unpacked = errorlevel == 0 && unpacked_something(run, before);
  if (!unpacked) {
    // Deleting an archive that did not unpack would lose the week's nodelist
    // change: it is placed in its area instead.
    log_entry(run, LogLevel::always,
              "  ?? " + tic.file_name + " could not be decompressed; it is kept and placed in its area.");
    return NodeDiffOutcome::kept;
  }
  if (s.nodediff_delete != "Y") return NodeDiffOutcome::kept;
  return delete_archive_and_tic(run, *unpacker);
}

}  // namespace dromlex
