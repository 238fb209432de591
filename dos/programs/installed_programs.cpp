/*
 * Looks up a command's candidate files in one host directory and reads host text files. The order
 * of `files` ranks above spelling: every spelling of the first candidate is tried before the
 * second candidate is considered. Spellings come from a directory scan or from three fixed forms,
 * and each resulting path must pass fits() before it is returned.
 */
#include "dos/programs/installed_programs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/text_case.h"

namespace dromlex {
namespace {

// stat follows symbolic links, so a link to a regular file counts. Directories often carry the
// execute bit too, hence the check for a regular file.
bool fits(const std::string& path, bool batch) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return batch || access(path.c_str(), X_OK) == 0;
}

// For each of `files`, the names in `dir` that equal it without case: the
// exact spelling first, the others in byte order. One read of `dir`.
std::vector<std::vector<std::string>> spellings_in(const std::string& dir,
                                                   const std::vector<CommandFile>& files) {
  // Entry i belongs to files[i]; a directory that cannot be opened leaves all lists empty, which
  // reads as not found.
  std::vector<std::vector<std::string>> found(files.size());
  if (DIR* stream = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(stream)) {
      std::string upper = to_upper_ascii(entry->d_name);
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (to_upper_ascii(files[i].name) == upper) found[i].emplace_back(entry->d_name);
      }
    }
    closedir(stream);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::vector<std::string>& names = found[i];
    std::sort(names.begin(), names.end());
    auto exact = std::find(names.begin(), names.end(), files[i].name);
    // Moves the exact spelling to the front and shifts those before it by one: for foo.com,
    // {FOO.COM, Foo.com, foo.com} becomes {foo.com, FOO.COM, Foo.com}.
    if (exact != names.end()) std::rotate(names.begin(), exact, exact + 1);
  }
  return found;
}

// An empty `dir` gives the bare name, which the host resolves against the current directory.
std::string joined(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::optional<FoundCommandFile> find_command_file(const std::string& dir,
                                                  const std::vector<CommandFile>& files,
                                                  bool any_case) {
  std::vector<std::vector<std::string>> in_dir;
  if (any_case) in_dir = spellings_in(dir, files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const CommandFile& file = files[i];
    std::vector<std::string> spellings =
        any_case ? std::move(in_dir[i])
                 : std::vector<std::string>{file.name, to_lower_ascii(file.name),
                                            to_upper_ascii(file.name)};
    for (const std::string& spelling : spellings) {
      std::string path = joined(dir, spelling);
      // A spelling that exists but does not fit, such as a directory, does not end the search.
      if (fits(path, file.batch)) return FoundCommandFile{path, file.batch};
    }
  }
  return std::nullopt;
}

bool is_host_executable(const std::string& path) { return fits(path, false); }

// An empty file gives an empty string, not nullopt; binary mode leaves line ends as stored.
std::optional<std::string> read_host_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace dromlex
