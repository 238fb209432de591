/*
 * Resolves paths against a table of drives keyed by letter. A DOS path goes through locate, which
 * starts at the root or at that drive's own current directory and adds the typed components; a
 * host path goes through locate_host, which picks the root holding it and splits the remainder.
 * Both give a Location, whose letter and components dos_form can turn into text. The setters
 * change what relative paths depend on and move version_ when the value differs.
 */
#include "dos/fs/drive_map.h"

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_drives.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/dos_path.h"
#include "dos/fs/host_entry.h"

namespace dromlex {
namespace {

char upper_letter(char letter) { return to_upper_ascii(std::string_view(&letter, 1))[0]; }

// The components of `rest` ("/fd/in" or "") when each is a valid DOS name.
std::optional<std::vector<std::string>> dos_components_of_host(std::string_view rest) {
  // Empty pieces are skipped, so both shapes of remainder work: below root "/srv" it is "/fd/in",
  // below root "/" it is "fd/in", and each gives fd, in.
  std::vector<std::string> components;
  while (!rest.empty()) {
    std::size_t end = rest.find('/');
    std::string_view component = rest.substr(0, end);
    if (!component.empty()) {
      if (!is_valid_dos_name(component)) return std::nullopt;
      components.emplace_back(component);
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return components;
}

}  // namespace

DriveMap::DriveMap(std::string_view drives) {
  std::vector<DriveMapping> mappings = parse_dos_drives(drives);
  for (const DriveMapping& mapping : mappings) {
    drives_[mapping.letter] = Drive{canonical_host_path(mapping.host_dir), {}};
  }
  current_drive_ = mappings.front().letter;
}

std::string DriveMap::dos_form(char drive, const std::vector<std::string>& components) {
  std::string text{drive, ':'};
  for (const std::string& component : components) text += "\\" + to_upper_ascii(component);
  // Without the backslash a root would read "C:", which in DOS means the drive's current
  // directory.
  if (components.empty()) text += '\\';
  return text;
}

std::optional<DriveMap::Location> DriveMap::locate(std::string_view dos_path) const {
  DosPath path = parse_dos_path(dos_path);
  char letter = path.drive.value_or(current_drive_);
  auto found = drives_.find(letter);
  if (found == drives_.end()) return std::nullopt;
  Location where{letter, {}, !path.drive, !path.from_root};
  // With D at FD\IN, "D:X" becomes FD, IN, X even while C is the current drive.
  if (!path.from_root) {
    where.components.reserve(found->second.current.size() + path.components.size());
    where.components = found->second.current;
  }
  append_components(where.components, std::move(path.components));
  return where;
}

std::optional<DriveMap::Location> DriveMap::locate_host(const std::string& host_path) const {
  const std::pair<const char, Drive>* best = nullptr;
  for (const auto& entry : drives_) {
    if (!host_path_holds(entry.second.root, host_path)) continue;
    // With roots /srv and /srv/bbs, the path /srv/bbs/in lies in both and the longer wins, leaving
    // "in". On equal roots the first letter in map order stays.
    if (!best || entry.second.root.size() > best->second.root.size()) best = &entry;
  }
  if (!best) return std::nullopt;
  std::optional<std::vector<std::string>> components =
      dos_components_of_host(std::string_view(host_path).substr(best->second.root.size()));
  if (!components) return std::nullopt;
  return Location{best->first, std::move(*components)};
}

bool DriveMap::has_drive(char letter) const { return drives_.count(upper_letter(letter)) != 0; }

void DriveMap::set_current_drive(char letter) {
  // Called for its throw: an unmapped letter must fail before version_ or current_drive_ changes.
  drive(letter);
  char upper = upper_letter(letter);
  if (upper != current_drive_) ++version_;
  current_drive_ = upper;
}

const std::string& DriveMap::root(char letter) const { return drive(letter).root; }

const std::vector<std::string>& DriveMap::current(char letter) const { return drive(letter).current; }

void DriveMap::set_current(char letter, std::vector<std::string> host_names) {
  std::vector<std::string>& current = drives_.at(upper_letter(letter)).current;
  // Setting the same directory again leaves version_ alone, so results kept under it stay usable.
  if (current == host_names) return;
  current = std::move(host_names);
  ++version_;
}

std::vector<std::string> DriveMap::roots() const {
  std::vector<std::string> roots;
  for (const auto& [letter, drive] : drives_) roots.push_back(drive.root);
  return roots;
}

const DriveMap::Drive& DriveMap::drive(char letter) const {
  auto found = drives_.find(upper_letter(letter));
  if (found == drives_.end()) throw DosError(kInvalidDrive);
  return found->second;
}

}  // namespace dromlex
