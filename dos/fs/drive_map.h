#pragma once
// The DOS drives as a model: the letters mapped to host directories, the
// current drive and each drive's current directory, and where a DOS path or
// a host path lies on them. Nothing here asks the host what exists; the only
// host call is the one that makes each drive root canonical when the map is
// made.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

class DriveMap {
 public:
  // `drives` in the DOS_DRIVES form ("C=/srv/bbs;D=/srv/files"); empty maps C
  // to "/". Roots are made absolute and canonical (realpath) where they
  // exist. The current drive is the first one listed, at its root. Throws
  // DosError naming the entry when `drives` is malformed.
  explicit DriveMap(std::string_view drives);

  // A drive and the components below its root: a DOS path read against the
  // current drive and directories (components as typed), or a host path
  // (components in the host's spelling).
  struct Location {
    char drive;
    std::vector<std::string> components;
    bool on_current_drive = false;        // the path names no drive
    bool from_current_directory = false;  // the path does not start at the root
  };
  // `dos_path` read lexically ("." and ".." folded); nullopt for a drive
  // that is not mapped.
  std::optional<Location> locate(std::string_view dos_path) const;
  // The drive whose root holds the canonical host path `host_path` (the
  // longest root winning) and the components below it; nullopt when it lies
  // on no drive or below a name that is no valid DOS name.
  std::optional<Location> locate_host(const std::string& host_path) const;

  // "C:\FD\IN": a drive and components, upper case, a root as "C:\".
  static std::string dos_form(char drive, const std::vector<std::string>& components);

  bool has_drive(char letter) const;  // either case
  char current_drive() const { return current_drive_; }
  // Throws DosError(kInvalidDrive).
  void set_current_drive(char letter);
  // The host root of `letter` (either case). Throws DosError(kInvalidDrive).
  const std::string& root(char letter) const;
  // The current directory of `letter` below its root, in the host's
  // spelling. Throws DosError(kInvalidDrive).
  const std::vector<std::string>& current(char letter) const;
  // Makes `host_names` (components below the root) the current directory
  // of the drive `letter`.
  void set_current(char letter, std::vector<std::string> host_names);
  // Every drive root, for the directory index.
  std::vector<std::string> roots() const;
  // Moves whenever the current drive or a current directory changes: what
  // a relative path named is named again while it stays.
  std::uint64_t version() const { return version_; }

 private:
  struct Drive {
    std::string root;                  // host path, no trailing "/" but for "/"
    std::vector<std::string> current;  // directory below the root, host spelling
  };
  const Drive& drive(char letter) const;  // throws DosError(kInvalidDrive)

  std::map<char, Drive> drives_;
  char current_drive_ = 'C';
  std::uint64_t version_ = 0;
};

}  // namespace dromlex
