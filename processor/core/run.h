#pragma once
// The run-wide state of one dromlex run: created at start-up, alive until the
// program ends, handed by reference to every step.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/command_runner.h"
#include "common/scan_engine_control.h"
#include "common/screen.h"
#include "common/settings.h"
#include "common/text_reader.h"
#include "common/file_system.h"
#include "processor/core/links.h"

namespace dromlex {

// Descriptions, the TIC's own and those taken from a File_Id.Diz, are cut
// at this many characters, and no more of a File_Id.Diz is read. Real ones
// hold ten lines of 45 characters; a sender's 300 MB one would otherwise
// be held in memory whole and registered as it stands.
inline constexpr std::size_t kDescriptionLimit = 4096;

// No more of a TIC than this is read. Real ones hold a few KB, and one with
// a description of megabytes is still read (its description is cut); a
// sender's TIC of gigabytes must neither be held in memory nor stop every
// run. One whose layout reaches beyond the limit is unreadable.
inline constexpr std::size_t kTicReadLimit = 16 * 1024 * 1024;

// `text` with its line breaks (CR and LF, which a quoted item can carry)
// turned into blanks. A description is one line: a sender's must not add
// lines to the log nor entries to an import list.
inline std::string as_one_line(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// The TIC list in the inbound directory (see processor/run/tic_list.h).
inline constexpr const char* kTicListName = "ticfile.dat";

// The TIC being worked on; overwritten for each TIC.
struct TicRecord {
  std::string tic_name;  // the 12-character TIC list entry, blanks kept
  std::string area;      // upper-cased, at most 15 characters
  std::string file_name;
  std::string description;
  std::string replaces;
  std::string from_address;
  float file_size = 0;

  // What the three layouts never read. A TIC read by its keywords fills
  // them from its lines; for a layout TIC they come from a look at its
  // lines by keyword that leaves every positional value as it was.
  bool read_by_keywords = false;
  std::vector<std::string> further_replaces{};  // keyword TICs: each Replaces after the first
  std::string long_name{};                    // Lfile or Fullname
  std::string origin{};
  std::optional<std::string> size{};    // the Size value as written
  std::optional<std::string> crc{};     // the Crc value as written
  std::optional<std::string> password{};  // the Pw value; never logged
  // The From address whole, as the links file is searched for it: the
  // layouts' from_address holds at most 12 characters, and a longer point
  // address cut there is another node's.
  std::string sender{};
};

// The address the TIC says it is from, for the links file.
inline const std::string& sender_of(const TicRecord& tic) {
  return tic.sender.empty() ? tic.from_address : tic.sender;
}

// Everything the TIC asks to replace: `replaces` (when not empty), then the
// further Replaces of a keyword TIC, in their order.
inline std::vector<std::string> all_replaces(const TicRecord& tic) {
  std::vector<std::string> names;
  if (!tic.replaces.empty()) names.push_back(tic.replaces);
  names.insert(names.end(), tic.further_replaces.begin(), tic.further_replaces.end());
  return names;
}

// Totals reported at the end of the run; single precision, as printed.
struct RunCounters {
  float tics_processed = 0;
  float bad_tics = 0;
  float nodediffs_processed = 0;
  float virus_tics = 0;
  float files_placed = 0;
  float bytes_placed = 0;
  float dic_renames = 0;
};

// What a step asks the TIC loop to do next.
enum class Next {
  tic,                   // read the next name from the same TIC list
  rebuild,               // rebuild the TIC list, start again from its first entry
  halt,                  // early completion; row 16 is blanked first
  halt_keeping_screen,   // early completion after a scanner's critical error
  // An unpacker could not be started. The step has shown its message and
  // tidied its own work; the TIC loop then deletes the TIC list from the
  // inbound directory, enters start_dir and ends the program (status 1)
  // without the summary.
  end_without_summary,
};

// The area list of DROMLEX.CFG as last read, and what told the file's
// content then: which file it was, its size and its last change. The list is
// read again whenever one of them differs.
struct KnownAreaList {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;
  std::vector<AreaEntry> entries;
};

// A file placed in DELETE mode whose inbound original and TIC go once the
// run's placed files are on the disk (processor/files/placement.h).
struct PlacedOriginal {
  std::string placed;     // area_dir + "\\" + file_name
  std::string file_name;  // in the inbound directory
  std::string tic_name;
  EntryStatus seen;       // the inbound file as its last check saw it
};

struct Run {
  Run(FileSystem& fs_in, CommandRunner& shell_in, Screen& screen_in, const Clock& clock_in)
      : fs(fs_in), shell(shell_in), screen(screen_in), clock(clock_in) {}

  FileSystem& fs;
  CommandRunner& shell;
  Screen& screen;
  const Clock& clock;

  std::string log_path;    // the command tail: the activity log's DOS path
  // log_path made absolute once at start-up, so that every write reaches the
  // same file whatever drive and directory are current at the time.
  std::string log_file;
  std::string start_date;  // "MM-DD-YY", the log block's date line
  std::string start_time;  // "HH:MM:SS", stamped on the start line
  std::string start_dir;   // drive and directory at start-up, as captured
  Settings settings;
  RunCounters counters;
  bool mode_logged = false;
  // Why DROMLEX.CFG, which exists, gave no settings; main writes it to
  // standard error once the screen is done with.
  std::string settings_problem;

  std::optional<TextReader> tic_list;  // ticfile.dat, read during the TIC loop
  // Every TIC name the loop has offered in this run (upper case, no blanks
  // before the dot): a TIC that keeps its name after its handling (a copy
  // or import that failed, a rename refused) is not offered again after a
  // rebuild of the list.
  std::set<std::string> offered_tics;
  TicRecord tic;
  bool diz_found = false;          // a File_Id.Diz of the current file waits
  EntryStatus announced_file;      // the current file as its size step saw it
  // DELETE mode: placed files whose inbound originals wait for the sync.
  std::vector<PlacedOriginal> placed_originals;
  std::optional<AreaEntry> area;   // the matched area of the current TIC
  std::optional<KnownAreaList> area_list;  // kept by the area lookup
  // The engine behind the built-in scanners (owned by main, handed to the
  // interpreter too); null when the run has none of its own. It tells why a
  // built-in scan did not happen, and gives its database's memory back
  // before the external utilities start.
  ScanEngineControl* scan_engine = nullptr;
  // DROMLEX.LNK as read at start-up; nullopt when the board has none (every
  // sender is taken, as without passwords).
  std::optional<Links> links;
};

}  // namespace dromlex
