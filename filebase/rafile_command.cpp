#include "filebase/rafile_command.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "filebase/files_bbs_listing.h"
#include "filebase/import_list.h"

namespace dromlex {

namespace {

constexpr int kHighestArea = 65535;

constexpr const char* kUsage =
    "Usage: rafile import AREA LIST [/UNAME]   enter the files of LIST in area AREA\r\n"
    "       rafile kill NAME AREA              remove NAME (wildcards allowed) from\r\n"
    "                                          area AREA and from disk\r\n"
    "       rafile list [AREA]                 print the file base as FILES.BBS\r\n"
    "       rafile -h | --help | --version\r\n"
    "The file base is FILEBASE.DB in the current directory.\r\n"
    "Exit status: 0 done, 1 bad input (nothing changed), 2 a usage error,\r\n"
    "3 the file base cannot be used (locked, damaged, not writable).\r\n";

// Bad input: the message is shown and nothing changes.
class BadInput : public std::runtime_error {
 public:
  explicit BadInput(const std::string& message) : std::runtime_error(message) {}
};

// A command line of the wrong shape: the message is shown and nothing
// changes.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A file that is there could not be read or written.
class IoFailure : public std::runtime_error {
 public:
  explicit IoFailure(const std::string& message) : std::runtime_error(message) {}
};

// True for the failures that say a named file or directory is not there:
// bad input, not the disk's refusal.
bool names_nothing(const DosError& failure) {
  std::string_view what = failure.what();
  return what == kFileNotFound || what == kPathNotFound || what == kInvalidDrive;
}

// Reached only through run_rafile, which catches every error it throws.
class Rafile {
 public:
  Rafile(InProcessCall& call, OpenFileBase& open, const RafileOptions& options)
      : call_(call), open_(open), options_(options) {}

  int run();

 private:
  int import();
  int kill();
  int list();

  int parse_area(const std::string& text) const;
  std::string uploader_option() const;
  std::vector<FileEntry> entries_beside(const std::string& list_name, int area,
                                        const std::string& uploader) const;
  // FILEBASE.DB of the current directory; a missing one is bad input.
  FileBase& existing_base() const;
  // Deletes `file_name` in `dos_dir` from disk: true when it is gone (or
  // was).
  bool delete_from_disk(const std::string& dos_dir, const std::string& file_name);
  // Deletes the file of `entry` in the area directory `area_dir` (the one
  // its files are placed in now), never in another directory the entry
  // names, which a message tells; without one, in the entry's directory.
  bool delete_in_area(const FileEntry& entry, const std::optional<std::string>& area_dir);
  // The file of `entry` that a kill deletes (as delete_in_area chooses it),
  // as a pending deletion; nullopt when there is none on disk.
  std::optional<PendingDeletion> deletion_of(const FileEntry& entry,
                                             const std::optional<std::string>& area_dir) const;
  // The pending deletion of the file `dos_path` as it is now; nullopt when
  // it is no regular file.
  std::optional<PendingDeletion> deletion_of_file(const std::string& dos_path) const;
  // Makes the deletions that a killed rafile left pending (the file of that
  // name is still the one it was).
  void finish_pending_deletions(FileBase& base);
  void say(const std::string& line) { call_.output += line + "\r\n"; }

  InProcessCall& call_;
  OpenFileBase& open_;
  const RafileOptions& options_;
  const std::vector<std::string>& args() const { return call_.args; }
};

int Rafile::run() {
  if (args().size() < 2) throw UsageError("no command given (rafile --help shows the commands)");
  std::string command = to_upper_ascii(args()[1]);
  if (rafile_asks_for_usage(command)) {
    call_.output += kUsage;
    return kRafileOk;
  }
  if (command == "IMPORT") return import();
  if (command == "KILL") return kill();
  if (command == "LIST") return list();
  throw UsageError("unknown command " + args()[1] + " (rafile --help shows the commands)");
}

int Rafile::parse_area(const std::string& text) const {
  bool digits = !text.empty() && text.size() <= 5 &&
                text.find_first_not_of("0123456789") == std::string::npos;
  int area = digits ? std::stoi(text) : 0;
  if (area < 1 || area > kHighestArea) {
    throw BadInput("the area must be a number from 1 to " + std::to_string(kHighestArea) +
                   ", not " + text);
  }
  return area;
}

// Everything after the list joined again: the uploader may hold blanks.
std::string Rafile::uploader_option() const {
  std::string option;
  for (std::size_t i = 4; i < args().size(); ++i) option += (i > 4 ? " " : "") + args()[i];
  if (option.empty()) return option;
  if (option.size() < 2 || option[0] != '/' || (option[1] != 'U' && option[1] != 'u')) {
    throw UsageError("unknown option " + option + " (only /UNAME is known)");
  }
  return option.substr(2);
}

FileBase& Rafile::existing_base() const {
  if (call_.fs.status(FileBase::kFileName).kind == EntryKind::missing) {
    OpenFileBase::refuse_log_without_base(call_.fs);
    throw BadInput("there is no file base " + std::string(FileBase::kFileName) + " in " +
                   call_.fs.current_directory());
  }
  return open_.get(call_.fs, false, options_.busy_timeout_ms);
}

// The DOS directory that holds `dos_path`.
std::string dos_directory_of(const std::string& dos_path) {
  std::size_t cut = dos_path.rfind('\\');
  return dos_path.substr(0, cut == 2 ? 3 : cut);
}

std::vector<FileEntry> Rafile::entries_beside(const std::string& list_name, int area,
                                              const std::string& uploader) const {
  std::string contents;
  std::string dos_dir;
  try {
    contents = call_.fs.open_for_reading(list_name)->read_rest();
    dos_dir = dos_directory_of(call_.fs.absolute(list_name));
  } catch (const DosError& error) {
    std::string why = "cannot read the import list " + list_name + ": " + error.what();
    if (names_nothing(error)) throw BadInput(why);
    throw IoFailure(why);
  }
  std::vector<FileEntry> entries;
  for (ImportLine& line : parse_import_list(contents)) {
    EntryStatus file;
    if (is_valid_dos_name(line.name)) file = call_.fs.status(dos_join(dos_dir, line.name));
    if (file.kind != EntryKind::file) {
      throw BadInput(to_upper_ascii(line.name) + " is not in the directory of the import list");
    }
    entries.push_back({area, to_upper_ascii(line.name), dos_dir, file.size, file.modified.tv_sec,
                       uploader, std::move(line.description)});
  }
  return entries;
}

int Rafile::import() {
  if (args().size() < 4)
    throw UsageError("import needs an area and a list: rafile import AREA LIST [/UNAME]");
  int area = parse_area(args()[2]);
  std::string uploader = uploader_option();
  std::vector<FileEntry> entries = entries_beside(args()[3], area, uploader);
  if (entries.empty()) throw BadInput("the import list " + args()[3] + " holds no files");

  FileBase& base = open_.get(call_.fs, true, options_.busy_timeout_ms);
  finish_pending_deletions(base);
  FileBase::Transaction transaction = base.begin();
  base.add_area(area);
  for (const FileEntry& entry : entries) base.put(entry);
  // The directory the area's files are placed in now, where a kill deletes.
  if (base.area_directory(area) != entries.front().dos_dir) base.set_area_directory(area, entries.front().dos_dir);
  transaction.commit();
  for (const FileEntry& entry : entries)
    say(entry.name + " imported to area " + std::to_string(area) + ".");
  return kRafileOk;
}

// A name or pattern of the area's files: no drive, no directory.
void check_kill_name(const std::string& name) {
  if (name.find_first_of(":\\/") != std::string::npos) {
    throw BadInput("kill takes a file name without drive or directory, not " + name);
  }
  std::string as_name = name;
  for (char& c : as_name) {
    if (c == '*' || c == '?') c = 'X';
  }
  if (!is_valid_dos_name(as_name)) throw BadInput(name + " is not a valid file name");
}

// True for "X:\..." : a DOS directory with its drive, which the drives of
// this run resolve. A host directory left by an old base is none: read as a
// path on the current drive, it could lead anywhere.
bool is_dos_directory(const std::string& dir) {
  return dir.size() >= 3 && std::isalpha(static_cast<unsigned char>(dir[0])) && dir[1] == ':' &&
         dir[2] == '\\';
}

bool Rafile::delete_from_disk(const std::string& dos_dir, const std::string& file_name) {
  // Only the entry's own name in that directory, as this run's drives
  // resolve it: a valid DOS name reaches no other directory.
  if (!is_dos_directory(dos_dir) || !is_valid_dos_name(file_name)) return true;
  std::string name = dos_join(dos_dir, file_name);
  if (call_.fs.status(name).kind != EntryKind::file) return true;
  try {
    call_.fs.delete_file(name);
  } catch (const DosError& failure) {
    if (std::string_view(failure.what()) == kFileNotFound) return true;
    call_.error_output += "rafile: cannot delete " + name + ": " + failure.what() +
                          "; its entry stays in the file base\r\n";
    return false;
  }
  return true;
}

std::optional<PendingDeletion> Rafile::deletion_of_file(const std::string& dos_path) const {
  const EntryStatus file = call_.fs.status(dos_path);
  if (file.kind != EntryKind::file) return std::nullopt;
  return PendingDeletion{dos_path, file.identity.device, file.identity.inode, file.size,
                         file.modified.tv_sec * 1'000'000'000LL + file.modified.tv_nsec};
}

std::optional<PendingDeletion> Rafile::deletion_of(const FileEntry& entry,
                                                   const std::optional<std::string>& area_dir) const {
  const std::string& dir = area_dir ? *area_dir : entry.dos_dir;
  if (!is_dos_directory(dir) || !is_valid_dos_name(entry.name)) return std::nullopt;
  return deletion_of_file(dos_join(dir, entry.name));
}

void Rafile::finish_pending_deletions(FileBase& base) {
  std::vector<std::string> done;
  for (const PendingDeletion& pending : base.pending_deletions()) {
    if (deletion_of_file(pending.dos_path) == pending) {
      try {
        call_.fs.delete_file(pending.dos_path);
      } catch (const DosError& failure) {
        if (std::string_view(failure.what()) != kFileNotFound) {
          call_.error_output += "rafile: cannot delete " + pending.dos_path + ", whose entry was removed: " +
                                failure.what() + "; it is tried again next time\r\n";
          continue;
        }
      }
    }
    done.push_back(pending.dos_path);
  }
  if (done.empty()) return;
  FileBase::Transaction transaction = base.begin();
  for (const std::string& path : done) base.forget_pending_deletion(path);
  transaction.commit();
}

bool Rafile::delete_in_area(const FileEntry& entry, const std::optional<std::string>& area_dir) {
  // Before the area's directory was kept, the entry's own one is all there is.
  if (!area_dir) return delete_from_disk(entry.dos_dir, entry.name);
  if (to_upper_ascii(entry.dos_dir) != to_upper_ascii(*area_dir)) {
    // The area moved: its old directory may hold someone else's file now.
    call_.error_output += "rafile: " + entry.name + " was entered from " + entry.dos_dir +
                          ", not from the area's directory " + *area_dir + "; nothing was deleted in " +
                          entry.dos_dir + "\r\n";
  }
  return delete_from_disk(*area_dir, entry.name);
}

int Rafile::kill() {
  if (args().size() != 4)
    throw UsageError("kill needs a file name and an area: rafile kill NAME AREA");
  const std::string& pattern = args()[2];
  check_kill_name(pattern);
  int area = parse_area(args()[3]);

  FileBase& base = existing_base();
  finish_pending_deletions(base);
  FileBase::Transaction transaction = base.begin();
  if (!base.has_area(area))
    throw BadInput("area " + std::to_string(area) + " is not in the file base");
  std::vector<FileEntry> matches;
  for (FileEntry& entry : base.entries(area)) {
    if (matches_dos_pattern(entry.name, pattern)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) throw BadInput("no file " + pattern + " in area " + std::to_string(area));
  const std::optional<std::string> area_dir = base.area_directory(area);

  // The entries' removal is committed before their files are deleted,
  // together with the deletions to come: a program killed in between leaves
  // the deletions pending for the next rafile that writes the base, never an
  // entry whose file is gone. A file that cannot be deleted gets its entry
  // back.
  std::vector<PendingDeletion> deletions;
  for (const FileEntry& entry : matches) {
    base.remove(area, entry.name);
    if (std::optional<PendingDeletion> deletion = deletion_of(entry, area_dir)) {
      base.note_pending_deletion(*deletion);
      deletions.push_back(std::move(*deletion));
    }
  }
  transaction.commit();
  int status = kRafileOk;
  std::vector<FileEntry> kept;
  for (const FileEntry& entry : matches) {
    if (delete_in_area(entry, area_dir)) {
      say(entry.name + " removed from area " + std::to_string(area) + ".");
    } else {
      kept.push_back(entry);
      status = kRafileIoFailure;
    }
  }
  if (!deletions.empty() || !kept.empty()) {
    FileBase::Transaction settling = base.begin();
    for (const PendingDeletion& deletion : deletions) base.forget_pending_deletion(deletion.dos_path);
    for (const FileEntry& entry : kept) base.put(entry);
    settling.commit();
  }
  return status;
}

int Rafile::list() {
  if (args().size() > 3) throw UsageError("list takes at most an area: rafile list [AREA]");
  std::optional<int> only;
  if (args().size() == 3) only = parse_area(args()[2]);

  FileBase& base = existing_base();
  FileBase::Transaction snapshot = base.begin_read();
  if (only) {
    if (!base.has_area(*only))
      throw BadInput("area " + std::to_string(*only) + " is not in the file base");
    call_.output += files_bbs_lines(base.entries(*only));
    return kRafileOk;
  }
  for (int area : base.areas()) {
    call_.output += files_bbs_area_header(area) + files_bbs_lines(base.entries(area));
  }
  return kRafileOk;
}

}  // namespace

int run_rafile(InProcessCall& call, OpenFileBase& open, const RafileOptions& options) {
  try {
    return Rafile(call, open, options).run();
  } catch (const FileBaseError& error) {
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileFileBaseFailed;
  } catch (const UsageError& error) {
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileUsage;
  } catch (const IoFailure& error) {
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileIoFailure;
  } catch (const DosError& error) {
    call.error_output += std::string("rafile: ") + shown_failure(error) + "\r\n";
    return names_nothing(error) ? kRafileBadInput : kRafileIoFailure;
  } catch (const std::runtime_error& error) {  // BadInput, ImportListError
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileBadInput;
  }
}


bool rafile_asks_for_usage(std::string_view command) {
  std::string upper = to_upper_ascii(command);
  return upper == "--HELP" || upper == "/?" || upper == "-H";
}

}  // namespace dromlex
