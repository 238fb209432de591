/*
 * Turns a typed command into the batch file, host executable or built-in adapter that answers to
 * it. find_program expands the name into candidate file names and tries them in the named DOS
 * directory or, for a bare name, in the current directory and then among the installed programs,
 * where an optional cache can spare the search. When no file turns up, the upper-case name is
 * checked against the adapters.
 */
#include "dos/shell/program_search.h"

#include <utility>
#include <vector>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "dos/programs/adapters.h"
#include "dos/programs/installed_programs.h"
#include "dos/shell/path_argument.h"

namespace dromlex {
namespace {

// The file names a typed command may stand for, in the order they win.
std::vector<CommandFile> candidates_for(const std::string& typed) {
  std::size_t dot = typed.rfind('.');
  std::string extension = dot == std::string::npos ? "" : to_upper_ascii(typed.substr(dot + 1));
  std::string stem = typed.substr(0, dot);
  if (dot == std::string::npos) {
    return {{typed + ".BAT", true}, {typed, false}, {typed + ".COM", false}, {typed + ".EXE", false}};
  }
  if (extension == "BAT") return {{typed, true}};
  // "BOTH.EXE" gives BOTH.EXE, then BOTH, and so passes over the BOTH.BAT that plain "both" finds
  // first.
  if (extension == "EXE" || extension == "COM") return {{typed, false}, {stem, false}};
  return {{typed, false}};
}

// The first candidate present in the DOS directory `dir`, seen through the
// file seam as any command sees it.
std::optional<ProgramLocation> find_in_dos_directory(FileSystem& fs, const std::string& dir,
                                                     const std::vector<CommandFile>& candidates) {
  for (const CommandFile& candidate : candidates) {
    // A name DOS could not hold is passed over here but stays in the list for the host
    // directories.
    if (!is_valid_dos_name(candidate.name)) continue;
    std::string path = dos_join(dir, to_upper_ascii(candidate.name));
    if (fs.kind(path) != EntryKind::file) continue;
    if (candidate.batch) return ProgramLocation{ProgramLocation::Kind::batch, "", path, "", ""};
    // An executable is started by the host: it gets the host path.
    std::string host_path = fs.path_to_read(path);
    // A file the host cannot execute does not end the search; the next candidate gets its turn.
    if (is_host_executable(host_path)) {
      return ProgramLocation{ProgramLocation::Kind::host, host_path, "", "", ""};
    }
  }
  return std::nullopt;
}

std::optional<ProgramLocation> find_in_host_directory(const std::string& dir,
                                                      const std::vector<CommandFile>& candidates,
                                                      bool any_case) {
  std::optional<FoundCommandFile> found = find_command_file(dir, candidates, any_case);
  if (!found) return std::nullopt;
  return ProgramLocation{found->batch ? ProgramLocation::Kind::batch : ProgramLocation::Kind::host,
                         found->host_path, "", "", ""};
}

bool has_directory(std::string_view typed) {
  return typed.find_first_of("\\/:") != std::string_view::npos;
}

// A bare name among our own programs, then on the host PATH, then in the
// running program's directory.
std::optional<ProgramLocation> find_installed(const std::vector<CommandFile>& candidates,
                                              const std::string& upper_name,
                                              const ProgramSearch& search) {
  // An own program is looked for in program_dir first, and not there again after the PATH. With
  // RAFILE listed, bin/rafile beats path1/rafile; unlisted, the PATH copy wins.
  bool own = search.own_programs.count(upper_name) != 0 && !search.program_dir.empty();
  if (own) {
    if (auto found = find_in_host_directory(search.program_dir, candidates, true)) return found;
  }
  std::string_view path_list = search.host_path;
  while (!path_list.empty()) {
    std::size_t colon = path_list.find(':');
    std::string dir(path_list.substr(0, colon));
    path_list = colon == std::string_view::npos ? "" : path_list.substr(colon + 1);
    // An empty entry, as in "/a::/b", is skipped; it does not mean the current directory as in a
    // POSIX shell.
    if (dir.empty()) continue;
    if (auto found = find_in_host_directory(dir, candidates, false)) return found;
  }
  if (own || search.program_dir.empty()) return std::nullopt;
  return find_in_host_directory(search.program_dir, candidates, true);
}

}  // namespace

// Null means the name was not looked up yet, a pointer to nullopt that it is known to be nowhere.
// The pointer leads into the map, so a later remember() can invalidate it.
const std::optional<ProgramLocation>* InstalledProgramCache::find(const std::string& name,
                                                                  std::string_view path_list) const {
  if (path_list != path_list_) return nullptr;
  auto known = found_.find(name);
  return known == found_.end() ? nullptr : &known->second;
}

// The key holds neither program_dir nor the own programs, so one cache serves callers that keep
// both unchanged.
void InstalledProgramCache::remember(const std::string& name, std::string_view path_list,
                                     std::optional<ProgramLocation> found) {
  // Results belong to one PATH; a changed PATH drops them all, and going back to the former one
  // searches again.
  if (path_list != path_list_) {
    found_.clear();
    path_list_ = std::string(path_list);
  }
  found_[name] = std::move(found);
}

std::string program_name(std::string_view typed) {
  std::size_t cut = typed.find_last_of("\\/:");
  std::string last = drop_blanks_before_dot(cut == std::string_view::npos ? typed : typed.substr(cut + 1));
  // The first dot ends the name here, while candidates_for splits at the last.
  return to_upper_ascii(last.substr(0, last.find('.')));
}

std::optional<ProgramLocation> find_program(FileSystem& fs, std::string_view typed,
                                            const ProgramSearch& search,
                                            InstalledProgramCache* cache) {
  std::optional<PathArgument> where;
  std::string name = drop_blanks_before_dot(typed);
  if (has_directory(typed)) {
    where = resolve_path_argument(fs, typed);
    std::size_t cut = typed.find_last_of("\\/:");
    // Without the directory the name comes from the typed text, so "C:\ARC\pkunzip.exe" still
    // reaches its adapter when C:\ARC is absent.
    name = where ? where->name : drop_blanks_before_dot(typed.substr(cut + 1));
    if (name.empty()) return std::nullopt;
  }
  std::vector<CommandFile> candidates = candidates_for(name);
  std::string upper = program_name(name);
  std::optional<ProgramLocation> found;
  if (where) {
    found = find_in_dos_directory(fs, where->dir, candidates);
  } else if (!has_directory(typed)) {
    // A named directory that does not exist holds nothing, but the adapters
    // need no file of their own.
    found = find_in_dos_directory(fs, fs.current_directory(), candidates);
    if (!found) {
      const std::optional<ProgramLocation>* known = cache ? cache->find(name, search.host_path) : nullptr;
      if (known) {
        // May be nullopt: a remembered miss, which skips the search and goes on to the adapters.
        found = *known;
      } else {
        found = find_installed(candidates, upper, search);
        if (cache) cache->remember(name, search.host_path, found);
      }
    }
  }
  if (!found) {
    // Adapters come last, so a real PKUNZIP program that was found wins over the built-in one.
    if (!is_adapter_name(upper)) return std::nullopt;
    found = ProgramLocation{ProgramLocation::Kind::adapter, "", "", "", ""};
  }
  // The cache took its copy before this point, so fresh and remembered results alike get their
  // name here.
  found->name = upper;
  if (where) found->named_dir = fs.host_directory_path(where->dir);
  return found;
}

}  // namespace dromlex
