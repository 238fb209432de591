/*
 * Maps DOS paths onto a temporary host tree and runs host programs inside it. The file helpers and
 * the launch code translate their paths through host(). A run goes from start_binary, which forks
 * with the output sent to numbered files below the root, to finish, which waits, reads those files
 * and deletes them; run and run_binary do both in one call. A Started can therefore be finished
 * just once. The output files lie beside the drive directories, so capture_files does not walk
 * over them.
 */
#include "tests/kit/test_board.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/kit/text_lines.h"

namespace dromlex::testing {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does; exists() tells
// the two apart.
std::string slurp(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment of the child: ours, with `extra` set over it.
std::vector<std::string> child_environment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Set last so that `extra` wins. The map holds one value per name, so the child never gets two
  // entries for PATH.
  for (const auto& [key, value] : extra) merged[key] = value;
  std::vector<std::string> env;
  for (const auto& [key, value] : merged) env.push_back(key + "=" + value);
  return env;
}

// Polls with WNOHANG because waitpid has no time limit of its own. The result follows the shell's
// convention: an exit code as it is, a signal as 128 plus its number, so a program killed at the
// limit gives 128 + 9 = 137.
int wait_with_limit(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The negative pid addresses the process group, so helpers that the program started in it
      // die too. The blocking waitpid then reaps the leader and fills in `status`, which the lines
      // below decode.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

TestBoard::TestBoard() { add_drive('C'); }

void TestBoard::add_drive(char letter) {
  fs::create_directories(root() + "/" + letter);
  drives_.push_back(letter);
}

std::string TestBoard::dos_drives() const {
  std::string text;
  for (char letter : drives_) {
    if (!text.empty()) text += ';';
    text += letter;
    text += '=';
    text += root() + "/" + letter;
  }
  return text;
}

std::string TestBoard::host(std::string_view dos_path) const {
  // The shortest path accepted is a bare drive, "C:". A path without a drive throws, since the
  // board keeps no current drive to resolve it against.
  if (dos_path.size() < 2 || dos_path[1] != ':') throw std::invalid_argument("no drive in path");
  // Drive directories have upper-case names, so "c:\FD\IN\" becomes root/C/FD/IN: the letter is
  // raised, backslashes are turned and the closing slash is dropped. The cast to unsigned char is
  // needed because toupper is undefined for most negative values.
  std::string path = root() + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
  for (char c : dos_path.substr(2)) path += c == '\\' ? '/' : c;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void TestBoard::make_dirs(std::string_view dos_path) const { fs::create_directories(host(dos_path)); }

void TestBoard::write_file(std::string_view dos_path, std::string_view contents) const {
  const fs::path path = host(dos_path);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Written by length, so NUL bytes in archive data are kept.
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void TestBoard::write_lines(std::string_view dos_path, const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  write_file(dos_path, text);
}

bool TestBoard::exists(std::string_view dos_path) const { return fs::exists(host(dos_path)); }

std::string TestBoard::read_file(std::string_view dos_path) const { return slurp(host(dos_path)); }

std::vector<std::string> TestBoard::read_lines(std::string_view dos_path) const {
  return split_lines(read_file(dos_path), "\r\n");
}

std::vector<std::string> TestBoard::list(std::string_view dos_dir) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(host(dos_dir))) names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order; sorting lets tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

// The lines are bare values without keys, so their order is the format. With scanner "NONE" and
// the flags at "N", ten lines come before "---"; turning nodediff_enabled to "Y" adds three.
// ext2_enabled is written inside the ext1 block, so it has no effect while ext1_enabled is not
// "Y".
void TestBoard::write_config(std::string_view dos_dir, const Settings& s,
                             const std::vector<AreaEntry>& areas) const {
  std::vector<std::string> lines = {s.log_level, s.file_mode, s.virus_scanner};
  if (s.virus_scanner != "NONE") lines.push_back(s.scanner_path);
  lines.insert(lines.end(), {s.uploaded_by_enabled, s.remove_replaced, s.nodediff_enabled});
  if (s.nodediff_enabled == "Y") lines.insert(lines.end(), {s.nodediff_archiver, s.nodediff_delete, s.nodediff_dir});
  lines.insert(lines.end(), {s.import_file_id_diz, s.archiver_path, s.inbound_path, s.ext1_enabled});
  if (s.ext1_enabled == "Y") {
    lines.insert(lines.end(), {s.ext1_path, s.ext1_name, s.ext1_args, s.ext2_enabled});
    if (s.ext2_enabled == "Y") lines.insert(lines.end(), {s.ext2_path, s.ext2_name, s.ext2_args});
  }
  lines.push_back("---");
  for (const AreaEntry& area : areas) {
    lines.insert(lines.end(), {area.area_tag, area.ra_area_number});
    if (s.uploaded_by_enabled == "Y") lines.push_back(area.uploader);
    lines.push_back(area.area_dir);
  }
  std::string path(dos_dir);
  // `dos_dir` must not be empty, as back() needs a character. "C:\" stays as it is, while "C:\BBS"
  // gets its separator.
  if (path.back() != '\\') path += '\\';
  write_lines(path + "DROMLEX.CFG", lines);
}

TestBoard::Result TestBoard::run(std::string_view program, const std::vector<std::string>& args,
                                 std::string_view dos_cwd, const std::map<std::string, std::string>& env,
                                 int seconds) const {
  return run_binary(std::string(DROMLEX_BIN_DIR) + "/" + std::string(program), args, dos_cwd, env,
                    seconds);
}

std::vector<std::string> TestBoard::capture_files() const {
  std::vector<std::string> found;
  for (char letter : drives_) {
    for (const auto& entry : fs::recursive_directory_iterator(root() + "/" + letter)) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // The length test leaves out a name that is just ".cap", with nothing before the dot.
      if (name.size() > 4 && name.ends_with(".cap")) found.push_back(entry.path().string());
    }
  }
  return found;
}

TestBoard::Result TestBoard::run_binary(const std::string& binary, const std::vector<std::string>& args,
                                        std::string_view dos_cwd,
                                        const std::map<std::string, std::string>& env,
                                        int seconds) const {
  return finish(start_binary(binary, args, dos_cwd, env), seconds);
}

TestBoard::Started TestBoard::start(std::string_view program, const std::vector<std::string>& args,
                                    std::string_view dos_cwd,
                                    const std::map<std::string, std::string>& env) const {
  return start_binary(std::string(DROMLEX_BIN_DIR) + "/" + std::string(program), args, dos_cwd, env);
}

std::string TestBoard::path() const { return "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"; }

TestBoard::Started TestBoard::start_binary(const std::string& binary, const std::vector<std::string>& args,
                                           std::string_view dos_cwd,
                                           const std::map<std::string, std::string>& env) const {
  const std::string cwd = host(dos_cwd);
  // The number keeps apart the output files of programs that run at the same time on one board.
  const std::string tag = std::to_string(++started_);
  Started started;
  started.out_path = root() + "/stdout" + tag + ".txt";
  started.err_path = root() + "/stderr" + tag + ".txt";
  std::map<std::string, std::string> extra = env;
  // emplace leaves an existing key alone, so a DOS_DRIVES or PATH given in `env` stays in force.
  extra.emplace("DOS_DRIVES", dos_drives());
  extra.emplace("PATH", path());
  const std::vector<std::string> environment = child_environment(extra);

  // Both arrays point into `binary`, `args` and `environment`, which must stay unchanged until the
  // fork. They are built before it because the child of a threaded process may use only
  // async-signal-safe calls until execve, and allocating memory is not one.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Puts the child into a new group whose id is its own pid; the kill by -pid in wait_with_limit
    // relies on that.
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(started.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(started.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 marks a failed set-up, 127 below a failed execve. _exit skips exit handlers and the
    // flushing of stdio buffers, which belong to the test and would otherwise run in this copy of
    // it as well.
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Nothing else of the test's: a file another thread of it has open for
    // writing would look, to the program, like one still being written.
    close_range(3, ~0U, 0);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // Whichever process gets here first sets the group. Once the child has passed execve this call
  // fails, and the result can be ignored because the child has set the group by then.
  setpgid(pid, pid);  // also here, so that a kill of the group never misses
  started.pid = pid;
  return started;
}

TestBoard::Result TestBoard::finish(const Started& started, int seconds) const {
  Result result;
  // Must come before the reads, which would otherwise catch partial output.
  result.exit_code = wait_with_limit(started.pid, seconds);
  result.out = slurp(started.out_path);
  result.err = slurp(started.err_path);
  fs::remove(started.out_path);
  fs::remove(started.err_path);
  return result;
}

// The fields left unset are exactly those that write_config skips under these flags. A test that
// turns a flag to "Y", or names a scanner, must fill in the fields that depend on it.
Settings basic_settings() {
  Settings s;
  s.log_level = "2";
  s.file_mode = "COPY";
  s.virus_scanner = "NONE";
  s.uploaded_by_enabled = "N";
  s.remove_replaced = "N";
  s.nodediff_enabled = "N";
  s.import_file_id_diz = "N";
  s.archiver_path = "C:\\ARC";
  s.inbound_path = "C:\\IN";
  s.ext1_enabled = "N";
  return s;
}

}  // namespace dromlex::testing
