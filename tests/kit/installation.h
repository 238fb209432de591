#pragma once
// An installation of this build as a sysop gets it (`cmake --install` into a
// prefix, or the Debian package that cpack makes, unpacked into a scratch
// root), and the checks that its files lie where the manual pages and
// DROMLEX.DOC say and that the programs which read them (systemd-analyze,
// logrotate, man) take them without a complaint.

#include <string>
#include <vector>

#include "tests/kit/test_board.h"

namespace dromlex::testing {

// Where an installation lies: its files are below `root` ("" for a
// `cmake --install`, the scratch root of an unpacked package) at the paths
// that its texts name.
struct Installation {
  std::string root;
  std::string prefix;      // PREFIX; /usr for the package
  std::string sysconfdir;  // /etc for the prefix /usr, else PREFIX/etc

  std::string bindir() const { return prefix + "/bin"; }
  std::string docdir() const { return prefix + "/share/doc/dromlex"; }
  std::string man1dir() const { return prefix + "/share/man/man1"; }
  std::string unitdir() const { return prefix + "/lib/systemd/system"; }
  std::string logrotate_file() const { return sysconfdir + "/logrotate.d/dromlex"; }
  // The host path of the file installed as `installed`.
  std::string on_disk(const std::string& installed) const { return root + installed; }
};

// The programs that this build made (dromcfg needs ncurses' wide screen and
// may be missing), in the order of the package.
std::vector<std::string> built_programs();

// `cmake --install` of this build into the host directory `prefix`. Throws
// std::runtime_error when it fails.
Installation install_build(const TestBoard& board, const std::string& prefix);

// The Debian package of this build, made by cpack in the host directory
// `out_dir`: the host path of the .deb. Throws std::runtime_error.
std::string make_package(const TestBoard& board, const std::string& out_dir);

// The package `deb` unpacked by dpkg-deb -x into the host directory `root`.
// Throws std::runtime_error.
Installation unpack_package(const TestBoard& board, const std::string& deb, const std::string& root);

// Every file of an installation, as installed paths: the programs, their
// gzipped manual pages, the manual, the sample DROMLEX.CFG, copyright and
// changelog, the binkd and cron examples, the systemd units and the
// logrotate file.
std::vector<std::string> installed_files(const Installation& installation);

// Each of installed_files() is there, and the texts name the paths of this
// installation: the units its programs and manual, the manual pages the
// manual's path, each page with a date and the sections a sysop looks for.
void expect_files_in_place(const TestBoard& board, const Installation& installation);

// systemd-analyze verify passes on the installed units. A package's units
// name /usr/bin/dromlex, which the scratch root holds: they are verified
// with that path made the one in the scratch root, and nothing else changed.
void expect_units_verify(const TestBoard& board, const Installation& installation);

// logrotate -d reads the installed file without an error and would rotate
// the activity log it names (moved onto the board as C:\LOG\DROMLEX.LOG,
// its user and group, ftn, made the board's).
void expect_logrotate_reads(const TestBoard& board, const Installation& installation);

// man --warnings formats every installed page without a warning.
void expect_man_pages_clean(const TestBoard& board, const Installation& installation);

}  // namespace dromlex::testing
