/*
 * Produces an installation of the build and checks it with the tools that will read its files. An
 * Installation comes from install_build(), or from make_package() followed by unpack_package();
 * the expect_ functions then take it. Two kinds of path run through the code: the installed path,
 * which the texts must name, and the path from on_disk(), where the file can be opened now.
 * Failures while producing an installation throw, since nothing later could work, while failed
 * checks are reported through gtest.
 */
#include "tests/kit/installation.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/kit/text_lines.h"

namespace dromlex::testing {

namespace fs = std::filesystem;

namespace {

// The build tree is the directory above the programs. The macro must not end in a slash, as
// parent_path() of "b/bin/" is "b/bin" and not "b".
std::string build_dir() { return fs::path(DROMLEX_BIN_DIR).parent_path().string(); }

// A file that cannot be opened gives "", so a missing file shows up as a failed expect_contains()
// and not as an exception.
std::string slurp(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Hands the result back so that a caller can use the output in the same expression, as gunzipped()
// does.
TestBoard::Result checked(const TestBoard::Result& result, const std::string& what) {
  if (result.exit_code != 0) throw std::runtime_error(what + " failed: " + result.out + result.err);
  return result;
}

// The text of a gzipped file.
std::string gunzipped(const TestBoard& board, const std::string& host_path) {
  return checked(board.run_binary("/bin/gzip", {"-dc", host_path}, "C:\\"), "gzip -dc " + host_path).out;
}

// `text` without the overstrike that man uses for bold and underlined text.
std::string plain(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Each backspace removes the character before it: "N\bNA\bA" becomes "NA", and an underlined
    // "_\bx" becomes "x". A backspace with nothing before it is kept as it is.
    if (c == '\b' && !out.empty()) out.pop_back();
    else out += c;
  }
  return out;
}

void expect_contains(const std::string& text, const std::string& part, const std::string& where) {
  EXPECT_NE(text.find(part), std::string::npos) << where << " lacks \"" << part << "\"";
}

void expect_units_name_installation(const Installation& in) {
  for (const char* unit : {"dromlex.service", "dromlex.timer"}) {
    const std::string text = slurp(in.on_disk(in.unitdir() + "/" + unit));
    expect_contains(text, "Documentation=man:dromlex(1) file:" + in.docdir() + "/DROMLEX.DOC\n", unit);
  }
  const std::string service = slurp(in.on_disk(in.unitdir() + "/dromlex.service"));
  // The newlines at both ends tie the match to a whole line, so a longer command or a
  // commented-out entry does not pass.
  expect_contains(service, "\nExecStart=" + in.bindir() + "/dromlex L:/DROMLEX.LOG\n", "dromlex.service");
  expect_contains(service, "\nUser=ftn\n", "dromlex.service");
  for (const char* example : {"binkd.conf", "dromlex.cron"}) {
    const std::string text = slurp(in.on_disk(in.docdir() + "/examples/" + example));
    expect_contains(text, " " + in.bindir() + "/dromlex L:/DROMLEX.LOG", example);
    EXPECT_EQ(text.find('@'), std::string::npos) << example << " holds a template's @";
  }
}

// Each page: a date in .TH, the sections a sysop looks for, the manual's
// installed path, and no template's @ left.
void expect_pages_name_installation(const TestBoard& board, const Installation& in) {
  // Accepts a title line such as: .TH DROMLEX 1 "1995-03-14" "dromlex 0.31" "User Commands".
  const std::regex title(R"(^\.TH [A-Z]+ 1 "\d{4}-\d\d-\d\d" "dromlex \d+\.\d+" "User Commands"\n)");
  for (const std::string& program : built_programs()) {
    const std::string page = gunzipped(board, in.on_disk(in.man1dir() + "/" + program + ".1.gz"));
    EXPECT_TRUE(std::regex_search(page, title)) << program << ": " << page.substr(0, 80);
    for (const char* section : {"OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"}) {
      expect_contains(page, std::string("\n.SH ") + section + "\n", program + ".1");
    }
    expect_contains(page, in.docdir() + "/DROMLEX.DOC", program + ".1");
    EXPECT_EQ(page.find('@'), std::string::npos) << program << ".1 holds a template's @";
  }
}

// The names of the user and group this test runs as.
std::pair<std::string, std::string> own_user_and_group() {
  const passwd* user = getpwuid(getuid());
  const group* grp = getgrgid(getgid());
  // Either lookup returns null when the id has no entry, as can happen in a container; the number
  // then stands in for the name.
  return {user ? user->pw_name : std::to_string(getuid()), grp ? grp->gr_name : std::to_string(getgid())};
}

}  // namespace

std::vector<std::string> built_programs() {
  std::vector<std::string> programs;
  for (const char* program : {"doscmd", "dromcfg", "dromlex", "rafile"}) {
    // Programs that were not built are left out here, so the checks looping over this list do not
    // ask for their files or pages.
    if (fs::exists(std::string(DROMLEX_BIN_DIR) + "/" + program)) programs.push_back(program);
  }
  return programs;
}

Installation install_build(const TestBoard& board, const std::string& prefix) {
  checked(board.run_binary("/usr/bin/env", {"cmake", "--install", build_dir(), "--prefix", prefix}, "C:\\",
                           {}, 120),
          "cmake --install");
  // The root is empty because the prefix is already a host path, so on_disk() returns installed
  // paths unchanged.
  return {"", prefix, prefix + "/etc"};
}

std::string make_package(const TestBoard& board, const std::string& out_dir) {
  checked(board.run_binary("/usr/bin/env",
                           {"cpack", "-G", "DEB", "--config", build_dir() + "/CPackConfig.cmake", "-B", out_dir},
                           "C:\\", {}, 300),
          "cpack");
  for (const auto& entry : fs::directory_iterator(out_dir)) {
    // The first .deb found is returned and the order of a directory listing is unspecified, so
    // `out_dir` must not hold an older package.
    if (entry.path().extension() == ".deb") return entry.path().string();
  }
  throw std::runtime_error("cpack made no .deb in " + out_dir);
}

Installation unpack_package(const TestBoard& board, const std::string& deb, const std::string& root) {
  checked(board.run_binary("/usr/bin/dpkg-deb", {"-x", deb, root}, "C:\\"), "dpkg-deb -x");
  // With root "/tmp/r" the program is installed as /usr/bin/dromlex but lies at
  // /tmp/r/usr/bin/dromlex.
  return {root, "/usr", "/etc"};
}

std::vector<std::string> installed_files(const Installation& in) {
  std::vector<std::string> files;
  for (const std::string& program : built_programs()) {
    files.push_back(in.bindir() + "/" + program);
    files.push_back(in.man1dir() + "/" + program + ".1.gz");
  }
  for (const char* doc : {"README.md", "DROMLEX.DOC", "DROMLEX.CFG", "copyright", "changelog.Debian.gz",
                          "examples/binkd.conf", "examples/dromlex.cron"}) {
    files.push_back(in.docdir() + "/" + doc);
  }
  files.push_back(in.unitdir() + "/dromlex.service");
  files.push_back(in.unitdir() + "/dromlex.timer");
  files.push_back(in.logrotate_file());
  return files;
}

void expect_files_in_place(const TestBoard& board, const Installation& in) {
  for (const std::string& file : installed_files(in)) {
    EXPECT_TRUE(fs::is_regular_file(in.on_disk(file))) << file;
  }
  expect_units_name_installation(in);
  expect_pages_name_installation(board, in);
}

void expect_units_verify(const TestBoard& board, const Installation& in) {
  std::vector<std::string> units;
  for (const char* unit : {"dromlex.service", "dromlex.timer"}) {
    std::string text = slurp(in.on_disk(in.unitdir() + "/" + unit));
    if (!in.root.empty()) {
      // The rewritten unit will name this program. ASSERT_TRUE returns from the function at once
      // when it is missing, before systemd-analyze runs.
      ASSERT_TRUE(fs::exists(in.on_disk(in.bindir() + "/dromlex")));
      // Matching from the line start through the directory changes the command alone. With root
      // "/r", ExecStart=/usr/bin/dromlex becomes ExecStart=/r/usr/bin/dromlex. The result goes to
      // a copy on the board, so the unpacked package stays as it was.
      text = replace_all(text, "\nExecStart=" + in.bindir() + "/", "\nExecStart=" + in.on_disk(in.bindir()) + "/");
      board.write_file(std::string("C:\\UNITS\\") + unit, text);
      units.push_back(board.host(std::string("C:\\UNITS\\") + unit));
    } else {
      units.push_back(in.on_disk(in.unitdir() + "/" + unit));
    }
  }
  const auto result =
      board.run_binary("/usr/bin/systemd-analyze", {"verify", "--man=no", units[0], units[1]}, "C:\\");
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  // A complaint need not change the exit status, so the error output has to be empty as well.
  EXPECT_EQ(result.err, "");
}

void expect_logrotate_reads(const TestBoard& board, const Installation& in) {
  // The log has to exist for logrotate to find a file at the redirected path and consider it.
  board.write_file("C:\\LOG\\DROMLEX.LOG", "x\r\n");
  std::string text =
      replace_all(slurp(in.on_disk(in.logrotate_file())), "/var/log/dromlex/", board.host("C:\\LOG") + "/");
  // logrotate switches to the user and group the log belongs to: here the
  // board's, which only this user may enter (and a machine without binkd
  // may have no ftn).
  const auto [user, grp] = own_user_and_group();
  text = replace_all(text, "ftn ftn", user + " " + grp);
  board.write_file("C:\\LOGROT.CNF", text);
  // With -d logrotate rotates nothing and writes its decisions to the error output, which is why
  // the checks below read that. The -s option keeps it off the system's state file.
  const auto result = board.run_binary(
      "/usr/sbin/logrotate", {"-d", "-s", board.host("C:\\LOGROT.STA"), board.host("C:\\LOGROT.CNF")}, "C:\\");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  expect_contains(result.err, "considering log " + board.host("C:\\LOG\\DROMLEX.LOG"), "logrotate -d");
  EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;
}

void expect_man_pages_clean(const TestBoard& board, const Installation& in) {
  for (const std::string& program : built_programs()) {
    const std::string page = in.on_disk(in.man1dir() + "/" + program + ".1.gz");
    // A fixed width makes the formatting independent of the terminal the test runs in.
    const auto result = board.run_binary("/usr/bin/man", {"--warnings", "-l", page}, "C:\\", {{"MANWIDTH", "80"}});
    EXPECT_EQ(result.exit_code, 0) << program << result.err;
    EXPECT_EQ(result.err, "") << program;
    // The overstrike has to go first: in bold text each letter is followed by a backspace and
    // itself, and the path would not be found.
    expect_contains(plain(result.out), in.docdir() + "/DROMLEX.DOC", "man " + program);
  }
}

}  // namespace dromlex::testing
