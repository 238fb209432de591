#include "filebase/rafile_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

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
    "       rafile --help | --version\r\n"
    "The file base is FILEBASE.DB in the current directory.\r\n";

// Bad input: the message is shown and nothing changes.
class BadInput : public std::runtime_error {
 public:
  explicit BadInput(const std::string& message) : std::runtime_error(message) {}
};

// The file base opened by the last command, kept open for the next one: run
// in process, rafile runs once per imported file, and a base opened afresh
// each time would have to recover its whole WAL first (it is closed without
// a checkpoint), reading more the larger the WAL has grown. It is used again
// only while its path still names the same file with the same busy timeout.
class OpenFileBase {
 public:
  FileBase& get(const std::string& host_path, bool create, int busy_timeout_ms) {
    if (!base_ || identity(host_path) != identity_ || host_path != path_ ||
        busy_timeout_ms != busy_timeout_ms_) {
      base_.reset();
      base_ = std::make_unique<FileBase>(host_path, create, busy_timeout_ms);
      path_ = host_path;
      identity_ = identity(host_path);
      busy_timeout_ms_ = busy_timeout_ms;
    }
    return *base_;
  }

 private:
  // Device and inode of the file at `path`; zeros when there is none.
  static std::pair<dev_t, ino_t> identity(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {0, 0};
    return {info.st_dev, info.st_ino};
  }

  std::unique_ptr<FileBase> base_;
  std::string path_;
  std::pair<dev_t, ino_t> identity_{0, 0};
  int busy_timeout_ms_ = 0;
};

OpenFileBase& open_file_base() {
  static OpenFileBase open;
  return open;
}

// Reached only through run_rafile, which catches every error it throws.
class Rafile {
 public:
  Rafile(InProcessCall& call, const RafileOptions& options) : call_(call), options_(options) {}

  int run();

 private:
  int import();
  int kill();
  int list();

  int parse_area(const std::string& text) const;
  std::string uploader_option() const;
  std::vector<FileEntry> entries_beside(const std::string& list_path, int area,
                                        const std::string& uploader) const;
  // The host path of FILEBASE.DB; `must_exist` makes a missing one bad input.
  std::string base_path(bool must_exist) const;
  FileBase& open_existing() const {
    return open_file_base().get(base_path(true), false, options_.busy_timeout_ms);
  }
  // The host path of the regular file of `entry`, or nullopt when it is
  // gone from disk.
  std::optional<std::string> file_on_disk(const FileEntry& entry) const;
  // True when the file at `path` can be deleted; says why not otherwise.
  bool may_delete(const std::string& path);
  void say(const std::string& line) { call_.output += line + "\r\n"; }

  InProcessCall& call_;
  const RafileOptions& options_;
  const std::vector<std::string>& args() const { return call_.args; }
};

int Rafile::run() {
  if (args().size() < 2) throw BadInput("no command given (rafile --help shows the commands)");
  std::string command = to_upper_ascii(args()[1]);
  if (rafile_asks_for_usage(command)) {
    call_.output += kUsage;
    return kRafileOk;
  }
  if (command == "IMPORT") return import();
  if (command == "KILL") return kill();
  if (command == "LIST") return list();
  throw BadInput("unknown command " + args()[1] + " (rafile --help shows the commands)");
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
    throw BadInput("unknown option " + option + " (only /UNAME is known)");
  }
  return option.substr(2);
}

std::string Rafile::base_path(bool must_exist) const {
  std::string path = call_.fs.path_to_write(FileBase::kFileName);
  struct stat info;
  if (must_exist && stat(path.c_str(), &info) != 0) {
    throw BadInput("there is no file base " + std::string(FileBase::kFileName) + " in " +
                   call_.fs.current_directory());
  }
  return path;
}

std::string read_host_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) throw DosError(describe_errno(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string host_dir_of(const std::string& host_path) {
  std::size_t slash = host_path.rfind('/');
  return slash == 0 ? "/" : host_path.substr(0, slash);
}

std::vector<FileEntry> Rafile::entries_beside(const std::string& list_path, int area,
                                              const std::string& uploader) const {
  std::string dir = host_dir_of(list_path);
  std::vector<FileEntry> entries;
  for (ImportLine& line : parse_import_list(read_host_file(list_path))) {
    std::optional<std::string> path = call_.fs.find_entry(dir, line.name);
    struct stat info;
    if (!path || lstat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      throw BadInput(to_upper_ascii(line.name) + " is not in the directory of the import list");
    }
    entries.push_back({area, to_upper_ascii(line.name), dir,
                       static_cast<std::uint64_t>(info.st_size), info.st_mtime, uploader,
                       std::move(line.description)});
  }
  return entries;
}

int Rafile::import() {
  if (args().size() < 4)
    throw BadInput("import needs an area and a list: rafile import AREA LIST [/UNAME]");
  int area = parse_area(args()[2]);
  std::string uploader = uploader_option();
  std::string list_path;
  try {
    list_path = call_.fs.path_to_read(args()[3]);
  } catch (const DosError& error) {
    throw BadInput("cannot read the import list " + args()[3] + ": " + error.what());
  }
  std::vector<FileEntry> entries = entries_beside(list_path, area, uploader);
  if (entries.empty()) throw BadInput("the import list " + args()[3] + " holds no files");

  FileBase& base = open_file_base().get(base_path(false), true, options_.busy_timeout_ms);
  FileBase::Transaction transaction = base.begin();
  base.add_area(area);
  for (const FileEntry& entry : entries) base.put(entry);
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

std::optional<std::string> Rafile::file_on_disk(const FileEntry& entry) const {
  std::optional<std::string> path = call_.fs.find_entry(entry.host_dir, entry.name);
  struct stat info;
  if (!path || lstat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return path;
}

bool Rafile::may_delete(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  if (access(dir.c_str(), W_OK | X_OK) == 0) return true;
  call_.error_output += "rafile: cannot delete " + path + ": " + describe_errno(errno) +
                        "; its entry stays in the file base\r\n";
  return false;
}

int Rafile::kill() {
  if (args().size() != 4)
    throw BadInput("kill needs a file name and an area: rafile kill NAME AREA");
  const std::string& pattern = args()[2];
  check_kill_name(pattern);
  int area = parse_area(args()[3]);

  FileBase& base = open_existing();
  FileBase::Transaction transaction = base.begin();
  if (!base.has_area(area))
    throw BadInput("area " + std::to_string(area) + " is not in the file base");
  std::vector<FileEntry> matches;
  for (FileEntry& entry : base.entries(area)) {
    if (matches_dos_pattern(entry.name, pattern)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) throw BadInput("no file " + pattern + " in area " + std::to_string(area));

  // The entries' removal is committed before their files are deleted: a
  // program killed in between leaves a file without an entry (which an
  // import brings back), never an entry whose file is gone.
  int status = kRafileOk;
  std::vector<std::string> removed;
  std::vector<std::string> files;
  for (const FileEntry& entry : matches) {
    std::optional<std::string> path = file_on_disk(entry);
    if (path && !may_delete(*path)) {
      status = kRafileBadInput;
      continue;
    }
    base.remove(area, entry.name);
    removed.push_back(entry.name);
    if (path) files.push_back(*path);
  }
  transaction.commit();
  for (const std::string& path : files) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) continue;
    call_.error_output += "rafile: cannot delete " + path + ": " + describe_errno(errno) +
                          "; its entry is gone from the file base\r\n";
    status = kRafileBadInput;
  }
  for (const std::string& name : removed)
    say(name + " removed from area " + std::to_string(area) + ".");
  return status;
}

int Rafile::list() {
  if (args().size() > 3) throw BadInput("list takes at most an area: rafile list [AREA]");
  std::optional<int> only;
  if (args().size() == 3) only = parse_area(args()[2]);

  FileBase& base = open_existing();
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

int run_rafile(InProcessCall& call, const RafileOptions& options) {
  try {
    return Rafile(call, options).run();
  } catch (const FileBaseError& error) {
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileFileBaseFailed;
  } catch (const std::runtime_error& error) {  // BadInput, ImportListError, DosError
    call.error_output += std::string("rafile: ") + error.what() + "\r\n";
    return kRafileBadInput;
  }
}

int run_rafile(InProcessCall& call) { return run_rafile(call, RafileOptions{}); }

bool rafile_asks_for_usage(std::string_view command) {
  std::string upper = to_upper_ascii(command);
  return upper == "--HELP" || upper == "/?" || upper == "-H";
}

}  // namespace dromlex
