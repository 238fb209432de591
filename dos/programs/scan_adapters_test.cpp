/*
 * Runs both scanner adapters against a temporary board directory and checks the errorlevel, the
 * started flag and the printed text. The fixture writes a database and a clean file; each test
 * then builds its own ScanEngine and points scan_engine at it, which the adapter calls use. One
 * test goes through each way to scan, the other through scans that cannot happen.
 */
#include "dos/programs/scan_adapters.h"

#include <sys/stat.h>

#include <memory>

#include <gtest/gtest.h>

#include "dos/programs/adapter_testing.h"
#include "dos/programs/scan_testing.h"
#include "tests/kit/clamd_server.h"

namespace dromlex {
namespace {

using testing::ClamdServer;

// C:\TBAV holds the scanner's own database; C:\IN\WRK a clean file.
class ScanAdapters : public AdapterBoard {
 protected:
  ScanAdapters() {
    tmp.write("c/TBAV/EICAR.HDB", eicar_signature());
    program_dir = c("TBAV");
    tmp.write("c/IN/WRK/README.TXT", "clean\r\n");
  }

  AdapterResult tbscan(const std::string& dir) {
    return run("TBSCAN", {dir, "nb", "nm", "ba"});
  }
  AdapterResult fprot(const std::string& dir) {
    return run("F-PROT", {dir, "/ANALYSE", "/NOBOOT", "/NOMEM", "/OLD", "/SILENT"});
  }
};

class ScanAdapterWays : public ScanAdapters, public ::testing::WithParamInterface<ScanWay> {};

// Clean and infected through each way to scan, the file found below the
// named directory, and the current directory when none is named.
TEST_P(ScanAdapterWays, CleanAndVirusGiveEachScannersErrorlevel) {
  std::unique_ptr<ClamdServer> clamd;
  if (GetParam() == ScanWay::clamd) {
    DROMLEX_REQUIRE_CLAMD();
    // The server uses the database of the scanner's directory, because the engine passes over a
    // clamd that scans with another one.
    clamd = std::make_unique<ClamdServer>(c("TBAV"), c("TBAV"));
  }
  // One engine serves all scans of the test, so the way settled on by the first scan is kept for
  // the later ones.
  ScanEngine engine(only(GetParam(), tmp));
  scan_engine = &engine;

  AdapterResult clean = tbscan("C:\\IN\\WRK");
  EXPECT_TRUE(clean.started);
  EXPECT_EQ(clean.exit_code, 0) << output;
  EXPECT_EQ(engine.path(), path_of(GetParam()));
  EXPECT_EQ(fprot("C:\\IN\\WRK").exit_code, 0) << output;

  mkdir(c("IN/WRK/DEEP").c_str(), 0755);
  // The infected file lies one level below the scanned directory, so only a recursive scan finds
  // it.
  tmp.write("c/IN/WRK/DEEP/EICAR.COM", eicar());
  EXPECT_EQ(tbscan("C:\\IN\\WRK").exit_code, 4) << output;
  // The text stops before the name's ending and FOUND, which the check does not depend on.
  EXPECT_NE(output.find("EICAR.COM: Eicar-Test-Signature"), std::string::npos) << output;
  EXPECT_EQ(fprot("C:\\IN\\WRK").exit_code, 3) << output;
  fs.change_directory("C:\\IN\\WRK\\DEEP");
  EXPECT_EQ(run("TBSCAN", {}).exit_code, 4) << "no argument: the current directory";
  if (clamd) {
    EXPECT_NE(clamd->log().find("Eicar-Test-Signature.UNOFFICIAL FOUND"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ScanAdapterWays,
                         ::testing::Values(ScanWay::clamd, ScanWay::libclamav, ScanWay::clamscan),
                         [](const auto& way) { return std::string(way_name(way.param)); });

// Every scan that did not happen is the scanner's error, never clean, and
// the adapter says why: the adapter itself always starts.
TEST_F(ScanAdapters, ScanThatDidNotHappenIsTheScannersError) {
  struct Case {
    const char* name;
    std::string database;  // the scanner directory's EICAR.HDB; empty: none
    ScanWay way;
    bool clamscan_on_path;  // false only in the last case
    const char* dir;
    const char* said;
  };
  const Case cases[] = {
      {"no directory", eicar_signature(), ScanWay::libclamav, true, "C:\\NOWHERE", "no such directory: C:\\NOWHERE"},
      {"no database", "", ScanWay::libclamav, true, "C:\\IN\\WRK", "run freshclam"},
      {"damaged, in process", damaged_signature(), ScanWay::libclamav, true, "C:\\IN\\WRK", "cannot be read"},
      {"damaged, clamscan", damaged_signature(), ScanWay::clamscan, true, "C:\\IN\\WRK", "exit code 2"},
      {"no clamscan", eicar_signature(), ScanWay::clamscan, false, "C:\\IN\\WRK", "cannot start clamscan"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Removes what the previous case wrote; without this, the case with an empty database would
    // still find a signature file.
    std::remove(c("TBAV/EICAR.HDB").c_str());
    if (!test.database.empty()) tmp.write("c/TBAV/EICAR.HDB", test.database);
    // Nothing in the loop puts PATH back, so a case without clamscan has to come after those that
    // need it.
    if (!test.clamscan_on_path) set_path(tmp.file("src"));
    for (bool is_tbscan : {true, false}) {
      // A new engine for each scanner: a settled one would reuse its loaded database and not meet
      // the problem again.
      ScanEngine engine(only(test.way, tmp));
      scan_engine = &engine;
      AdapterResult result = is_tbscan ? tbscan(test.dir) : fprot(test.dir);
      EXPECT_TRUE(result.started);
      // The same failure gives 2 for TBSCAN and 1 for F-PROT.
      EXPECT_EQ(result.exit_code, is_tbscan ? 2 : 1) << output;
      EXPECT_NE(output.find(test.said), std::string::npos) << output;
    }
  }
}

}  // namespace
}  // namespace dromlex
