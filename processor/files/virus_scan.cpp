#include "processor/files/virus_scan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "dos/fs/dos_name.h"
#include "processor/core/activity_log.h"
#include "processor/core/directory_ops.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/files/scan_batch.h"
#include "processor/files/scratch_directory.h"
#include "processor/core/screen_layout.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {
namespace {

// Writes virus.cap (empty) and wrk1.bat; false when either failed.
bool write_scan_batch(Run& run) {
  try {
    TextWriter::open(run.fs, "virus.cap", TextWriter::Mode::write).close();
    TextWriter batch = TextWriter::open(run.fs, "wrk1.bat", TextWriter::Mode::write);
    bool first = true;
    for (const auto& line : scan_batch_lines(run.settings)) {
      batch.write_line(line);
      if (first && !scans_with_tbscan(run.settings)) {
        clear_row(run, 17, 79);
        show_pieces(run, 17, 21, {{15, "Performing Virus Scan with "}, {14, "F-Prot.Exe"}, {15, "."}});
      }
      first = false;
    }
    batch.close();
    return true;
  } catch (const DosError&) {
    return false;
  }
}

// The first item of virus.cap; empty when it cannot be read or holds none.
std::string read_scan_result(Run& run) {
  try {
    TextReader cap = TextReader::open(run.fs, "virus.cap");
    if (cap.at_end()) return {};
    return cap.read_item();
  } catch (const DosError&) {
    return {};
  }
}

// Back from the scan: redraws the screen, reads the result, empties and
// removes the scratch directory. Returns the scan result (empty when the
// scratch directory could not be entered again). The emptying command runs
// from the inbound directory and names the scratch directory by its path;
// it runs only when that path still leads to the directory just verified.
std::string finish_scan(Run& run) {
  draw_banner(run);
  show_mode_line(run);
  enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
  std::string result;
  run.shell.run_command("cd wrk");
  if (in_scratch_directory(run)) {
    std::string scratch = run.fs.current_directory();
    delete_quietly(run.fs, "wrk1.bat");
    result = read_scan_result(run);
    run.shell.run_command("cd..");
    if (scratch_directory(run) == scratch && run.fs.is_scratch_directory(scratch)) {
      run.shell.run_command("echo y|del " + run.settings.inbound_path + "\\wrk\\*.* >dt.cap");
      remove_hidden_leftovers(run, scratch);
    }
  }
  run.shell.run_command("rd wrk");
  delete_quietly(run.fs, "dt.cap");
  return result;
}

// The new name of an infected file as REN "*.V*" gives it, in the form the
// messages show: the base, ".V" and the last two characters.
std::string infected_name(const std::string& file_name) {
  if (file_name.size() < 5) return rename_by_pattern(file_name, "*.V*");
  return file_name.substr(0, file_name.size() - 4) + ".V" + file_name.substr(file_name.size() - 2);
}

// The continuation line of a quarantine rename: what REN did, or that it
// was refused.
std::string quarantine_rename_line(bool renamed, const std::string& from, const std::string& to) {
  if (renamed) return "                     RENAMED " + from + " TO " + to + ".";
  return "                     COULD NOT RENAME " + from + " TO " + to + "; IT STAYS AS IT IS.";
}

// Renames the file ("ren FILE *.V*") and its TIC ("*.V*") as an infected
// pair, with the Renaming line on row 20 under `reason` on row 19 (colour
// 12), both rows cleared afterwards; the always entry `message` follows
// with the two rename lines. A waiting File_Id.Diz is removed. Returns
// Next::rebuild, or Next::tic when the TIC kept its name (it is not
// offered again in this run; the next run meets it anew).
Next quarantine(Run& run, const std::string& reason, const std::string& message) {
  const TicRecord& tic = run.tic;
  std::string new_name = infected_name(tic.file_name);
  run.screen.set_colour(12);
  run.screen.locate(19, 9);
  run.screen.print(reason);
  show_pieces(run, 20, 21, {{15, "Renaming "}, {14, tic.file_name}, {15, " to "}, {14, new_name}});
  run.shell.run_command("ren " + tic.file_name + " *.V*");
  bool file_renamed = run.fs.status(tic.file_name).kind == EntryKind::missing;
  bool tic_renamed = rename_tic(run, "*.V*");
  clear_row(run, 19, 79);
  clear_row(run, 20, 79);
  log_entry(run, LogLevel::always, message,
            {quarantine_rename_line(tic_renamed, tic.tic_name, renamed_tic_name(tic.tic_name, "VIC")),
             quarantine_rename_line(file_renamed, tic.file_name, new_name)});
  delete_quietly(run.fs, "File_Id.Diz");
  return tic_renamed ? Next::rebuild : Next::tic;
}

Next report_virus(Run& run) {
  const std::string& file = run.tic.file_name;
  run.counters.virus_tics += 1;
  std::string scanner = scans_with_tbscan(run.settings) ? "TBSCAN.EXE REPORTED " : "F-PROT.EXE REPORTED ";
  return quarantine(run, "Your virus Scanner reported there was a virus in " + file + "!",
                    " !!!    " + scanner + file + " WAS INFECTED WITH A VIRUS!!");
}

// An archive whose unpacker reported failure (encrypted, damaged, not the
// kind its name says) was not scanned whole: it is kept out of the areas
// as an infected one is, and counted with them, as it too needs the
// sysop's look.
Next report_not_unpacked(Run& run) {
  const std::string& file = run.tic.file_name;
  run.counters.virus_tics += 1;
  return quarantine(run, file + " could not be decompressed for the virus scan!",
                    "  ?? " + file + " could not be decompressed for the virus scan; it is kept out of your "
                                     "file areas.");
}

void show_rows(Run& run, std::initializer_list<std::pair<int, int>> places,
               std::initializer_list<std::string_view> texts) {
  run.screen.set_colour(12);
  auto text = texts.begin();
  for (auto [row, col] : places) {
    run.screen.locate(row, col);
    run.screen.print(*text++);
  }
}

// What every halt of the scan shares, with the inbound directory current:
// the TIC list is closed and deleted, and a waiting File_Id.Diz removed. The
// TIC stays as it is for the next run.
void stop_scanning(Run& run) {
  run.tic_list.reset();
  delete_quietly(run.fs, kTicListName);
  delete_quietly(run.fs, "File_Id.Diz");
}

// `text` in lines of at most `width` characters, broken at blanks (a word
// longer than a line is cut).
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Below a critical error: why the built-in scanner could not scan, and so
// what to install or start, on rows 22 to 24 in colour 14. Nothing when a
// scanner program of the sysop's own ran, or the scan did happen.
void show_why_not_scanned(Run& run) {
  if (run.scan_engine == nullptr || run.scan_engine->last_failure().empty()) return;
  const char* program = scans_with_tbscan(run.settings) ? "TBSCAN: " : "F-PROT: ";
  std::vector<std::string> lines = wrapped(program + run.scan_engine->last_failure(), 79);
  run.screen.set_colour(14);
  for (size_t i = 0; i < lines.size() && i < 3; ++i) {
    run.screen.locate(22 + static_cast<int>(i), 1);
    run.screen.print(lines[i]);
  }
}

// The three scanner failures: the screen and the log say why, and the run
// is halted.
Next report_failure(Run& run, ScanOutcome outcome) {
  stop_scanning(run);
  bool tbscan = scans_with_tbscan(run.settings);
  Next next = Next::halt;
  switch (outcome) {
    case ScanOutcome::critical_error:
      show_rows(run, {{19, 17}, {20, 8}, {21, 14}},
                {"Your virus scanner reported a critical error!!",
                 "This usually means your scanner couldn't find an important file.",
                 "Please refer to scanner's documentation to correct.."});
      show_why_not_scanned(run);
      log_entry(run, LogLevel::always,
                std::string("  ?? ") + (tbscan ? "TBScan.Exe " : "F-Prot.Exe ") + "reported a critical error! ",
                {"               This usually means the scanner couldn't find a needed file.",
                 "                 Execution halted."});
      next = Next::halt_keeping_screen;
      break;
    case ScanOutcome::self_check_failed:
      show_rows(run, {{19, 9}, {20, 8}},
                {"Your virus scanner reported that it failed its own self-check!",
                 "This means that your copy is bad and -could- be virus infected!!"});
      log_entry(run, LogLevel::always,
                std::string("  ?? ") + (tbscan ? "TBScan.exe " : "F-Prot.Exe ") + "failed its own self-check!",
                {"               The scanner may even be virus infected!", "                 Execution halted."});
      break;
    default:
      show_rows(run, {{19, 12}}, {"F-Prot.Exe reported there was not enough memory to run.."});
      log_entry(run, LogLevel::always, "  ?? F-Prot.Exe reported there was not enough memory to run.",
                {"               Execution halted."});
      break;
  }
  return next;
}

}  // namespace

std::optional<Next> scan_archive(Run& run, bool unpacked) {
  const Settings& s = run.settings;
  if (write_scan_batch(run)) run.shell.run_command("wrk1");
  log_entry(run, LogLevel::one,
            "  $$ Performing virus scan on contents of " + run.tic.file_name + " with " +
                (scans_with_tbscan(s) ? "TBScan.Exe." : "F-Prot.Exe."));
  ScanOutcome outcome = scan_outcome(s, finish_scan(run));
  switch (outcome) {
    case ScanOutcome::clean:
      if (!unpacked) return report_not_unpacked(run);
      return std::nullopt;
    case ScanOutcome::virus:
      return report_virus(run);
    default:
      return report_failure(run, outcome);
  }
}

}  // namespace dromlex
