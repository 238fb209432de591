#include "dos/shell/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/text_case.h"
#include "dos/programs/adapters.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/path_argument.h"

namespace dromlex {
namespace {

struct Candidate {
  std::string name;
  ProgramLocation::Kind kind;
};

// The file names a typed command may stand for, in the order they win.
std::vector<Candidate> candidates_for(const std::string& typed) {
  using Kind = ProgramLocation::Kind;
  std::size_t dot = typed.rfind('.');
  std::string extension = dot == std::string::npos ? "" : to_upper_ascii(typed.substr(dot + 1));
  std::string stem = typed.substr(0, dot);
  if (dot == std::string::npos) {
    return {{typed + ".BAT", Kind::batch}, {typed, Kind::host}, {typed + ".COM", Kind::host},
            {typed + ".EXE", Kind::host}};
  }
  if (extension == "BAT") return {{typed, Kind::batch}};
  if (extension == "EXE" || extension == "COM") return {{typed, Kind::host}, {stem, Kind::host}};
  return {{typed, Kind::host}};
}

bool fits(const std::string& path, ProgramLocation::Kind kind) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return kind == ProgramLocation::Kind::batch || access(path.c_str(), X_OK) == 0;
}

// The first candidate present in `dir`: by its exact spelling, or with
// `any_case` by a host entry that equals it without case (the first in byte
// order), looked up in the directory index rather than by reading the
// directory for every command.
std::optional<ProgramLocation> find_in(const DosFileSystem& fs, const std::string& dir,
                                       const std::vector<Candidate>& candidates, bool any_case) {
  for (const Candidate& candidate : candidates) {
    if (!any_case || !is_valid_dos_name(candidate.name)) {
      std::string path = host_join(dir, candidate.name);
      if (fits(path, candidate.kind)) return ProgramLocation{candidate.kind, path, "", ""};
      if (!any_case) continue;
    }
    // The names the directory holds (kept by the directory index) tell
    // which spellings to look at: the exact one first, then the others in
    // byte order, and no stat of a name that is not there.
    std::vector<std::string> spellings = fs.host_names_folding_to(dir, to_upper_ascii(candidate.name));
    std::sort(spellings.begin(), spellings.end());
    auto exact = std::find(spellings.begin(), spellings.end(), candidate.name);
    if (exact != spellings.end()) std::rotate(spellings.begin(), exact, exact + 1);
    for (const std::string& name : spellings) {
      std::string path = host_join(dir, name);
      if (fits(path, candidate.kind)) return ProgramLocation{candidate.kind, path, "", ""};
    }
  }
  return std::nullopt;
}

// As find_in for a PATH directory: the spelling as typed, lower and upper case.
std::optional<ProgramLocation> find_on_path(const DosFileSystem& fs, const std::string& dir,
                                            const std::vector<Candidate>& candidates) {
  std::vector<Candidate> spellings;
  for (const Candidate& candidate : candidates) {
    spellings.push_back(candidate);
    std::string lower = candidate.name;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    spellings.push_back({lower, candidate.kind});
    spellings.push_back({to_upper_ascii(candidate.name), candidate.kind});
  }
  return find_in(fs, dir, spellings, false);
}

bool has_directory(std::string_view typed) {
  return typed.find_first_of("\\/:") != std::string_view::npos;
}

// A bare name on the host PATH, then in the running program's directory.
std::optional<ProgramLocation> find_installed(const DosFileSystem& fs,
                                              const std::vector<Candidate>& candidates,
                                              const std::string& program_dir,
                                              std::string_view host_path_list) {
  std::optional<ProgramLocation> found;
  while (!found && !host_path_list.empty()) {
    std::size_t colon = host_path_list.find(':');
    std::string dir(host_path_list.substr(0, colon));
    host_path_list = colon == std::string_view::npos ? "" : host_path_list.substr(colon + 1);
    if (!dir.empty()) found = find_on_path(fs, dir, candidates);
  }
  if (!found && !program_dir.empty()) found = find_in(fs, program_dir, candidates, true);
  return found;
}

}  // namespace

const std::optional<ProgramLocation>* InstalledProgramCache::find(const std::string& name,
                                                                  std::string_view path_list) const {
  if (path_list != path_list_) return nullptr;
  auto known = found_.find(name);
  return known == found_.end() ? nullptr : &known->second;
}

void InstalledProgramCache::remember(const std::string& name, std::string_view path_list,
                                     std::optional<ProgramLocation> found) {
  if (path_list != path_list_) {
    found_.clear();
    path_list_ = std::string(path_list);
  }
  found_[name] = std::move(found);
}

std::string program_name(std::string_view typed) {
  std::size_t cut = typed.find_last_of("\\/:");
  std::string last = drop_blanks_before_dot(cut == std::string_view::npos ? typed : typed.substr(cut + 1));
  return to_upper_ascii(last.substr(0, last.find('.')));
}

std::optional<ProgramLocation> find_program(const DosFileSystem& fs, std::string_view typed,
                                            const std::string& program_dir,
                                            std::string_view host_path_list,
                                            InstalledProgramCache* cache) {
  DosFileSystem::ReadingOnly searching(fs);
  std::optional<PathArgument> where;
  std::string name = drop_blanks_before_dot(typed);
  if (has_directory(typed)) {
    where = resolve_path_argument(fs, typed);
    std::size_t cut = typed.find_last_of("\\/:");
    name = where ? where->name : drop_blanks_before_dot(typed.substr(cut + 1));
    if (name.empty()) return std::nullopt;
  }
  std::vector<Candidate> candidates = candidates_for(name);
  std::optional<ProgramLocation> found;
  if (has_directory(typed)) {
    // A named directory that does not exist holds nothing, but the adapters
    // need no file of their own.
    if (where) found = find_in(fs, where->host_dir, candidates, true);
  } else {
    found = find_in(fs, fs.host_current_directory(), candidates, true);
    if (!found) {
      const std::optional<ProgramLocation>* known = cache ? cache->find(name, host_path_list) : nullptr;
      if (known) {
        found = *known;
      } else {
        found = find_installed(fs, candidates, program_dir, host_path_list);
        if (cache) cache->remember(name, host_path_list, found);
      }
    }
  }
  std::string upper = program_name(name);
  if (!found) {
    if (!is_adapter_name(upper)) return std::nullopt;
    found = ProgramLocation{ProgramLocation::Kind::adapter, "", "", ""};
  }
  found->name = upper;
  if (where) found->named_dir = where->host_dir;
  return found;
}

}  // namespace dromlex
