#include "dos/programs/scan_adapters.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "dos/programs/adapter_testing.h"

namespace dromlex {
namespace {

// The EICAR anti-virus test file, put together at run time so that this
// source is no test file itself.
std::string eicar() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!" +
         "$H+H*";
}

// ClamAV's MD5 signature line for the EICAR text, computed with md5sum.
std::string eicar_signature(const TempDir& tmp) {
  tmp.write("eicar.txt", eicar());
  std::string md5;
  HostCommand command;
  command.argv = {"md5sum", tmp.file("eicar.txt")};
  command.capture = &md5;
  run_host_command(command);
  std::remove(tmp.file("eicar.txt").c_str());
  return md5.substr(0, 32) + ":" + std::to_string(eicar().size()) + ":Eicar-Test-Signature\n";
}

class ScanAdapters : public AdapterBoard {
 protected:
  ScanAdapters() {
    mkdir(c("TBAV").c_str(), 0755);
    tmp.write("c/TBAV/TBSCAN.EXE", "");
    tmp.write("c/TBAV/EICAR.HDB", eicar_signature(tmp));
    program_dir = c("TBAV");
    tmp.write("c/IN/WRK/README.TXT", "clean\r\n");
  }
};

TEST_F(ScanAdapters, VirusAndCleanWithTheScannersOwnDatabase) {
  EXPECT_TRUE(holds_clamav_database(c("TBAV")));
  AdapterResult clean = run("TBSCAN", {"C:\\IN\\WRK", "nb", "nm", "ba"});
  EXPECT_TRUE(clean.started);
  EXPECT_EQ(clean.exit_code, 0) << output;
  EXPECT_EQ(run("F-PROT", {"C:\\IN\\WRK", "/ANALYSE", "/NOBOOT", "/NOMEM", "/OLD", "/SILENT"})
                .exit_code,
            0)
      << output;

  mkdir(c("IN/WRK/DEEP").c_str(), 0755);
  tmp.write("c/IN/WRK/DEEP/EICAR.COM", eicar());
  EXPECT_EQ(run("TBSCAN", {"C:\\IN\\WRK", "nb", "nm", "ba"}).exit_code, 4) << output;
  EXPECT_NE(output.find("Eicar-Test-Signature"), std::string::npos) << output;
  EXPECT_EQ(run("F-PROT", {"C:\\IN\\WRK", "/ANALYSE", "/NOBOOT", "/NOMEM", "/OLD", "/SILENT"})
                .exit_code,
            3)
      << output;
  fs.change_directory("C:\\IN\\WRK\\DEEP");
  EXPECT_EQ(run("TBSCAN", {}).exit_code, 4) << "no argument: the current directory";
}

TEST_F(ScanAdapters, ErrorsGiveTheScannersErrorCode) {
  EXPECT_EQ(run("TBSCAN", {"C:\\NOWHERE"}).exit_code, 2);
  EXPECT_NE(output.find("TBSCAN: no such directory: C:\\NOWHERE"), std::string::npos) << output;
  EXPECT_EQ(run("F-PROT", {"C:\\NOWHERE"}).exit_code, 1);

  set_path(tmp.file("src"));
  AdapterResult missing = run("TBSCAN", {"C:\\IN\\WRK"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(output.find("cannot start clamscan"), std::string::npos) << output;
  EXPECT_FALSE(run("F-PROT", {"C:\\IN\\WRK"}).started);
}

TEST_F(ScanAdapters, NoDatabaseAtAllIsAnError) {
  bool system_database = false;
  for (const auto& dir : {"/var/lib/clamav", "/usr/local/share/clamav"}) {
    system_database = system_database || holds_clamav_database(dir);
  }
  if (system_database) GTEST_SKIP() << "ClamAV's default database is installed";
  program_dir = c("IN");  // no database files there: ClamAV's default, which is missing
  EXPECT_FALSE(holds_clamav_database(program_dir));
  EXPECT_EQ(run("TBSCAN", {"C:\\IN\\WRK"}).exit_code, 2) << output;
  EXPECT_EQ(run("F-PROT", {"C:\\IN\\WRK"}).exit_code, 1) << output;
  EXPECT_FALSE(output.empty());
}

}  // namespace
}  // namespace dromlex
