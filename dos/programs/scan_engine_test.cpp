#include "dos/programs/scan_engine.h"

#include <gtest/gtest.h>

#include "dos/programs/scan_testing.h"
#include "tests/kit/clamd_server.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;
using testing::ClamdServer;
using Kind = ScanVerdict::Kind;

// "scan" holds the scanner's own database, "wrk" an unpacked archive with
// the EICAR file, "clamd-db" the database a clamd of the test uses.
class ScanEngineTest : public ::testing::Test {
 protected:
  ScanEngineTest() {
    tmp.write("scan/EICAR.HDB", eicar_signature());
    tmp.write("clamd-db/EICAR.HDB", eicar_signature());
    tmp.write("wrk/README.TXT", "clean");
    tmp.write("wrk/EICAR.COM", eicar());
  }
  ScanVerdict scan(ScanEngine& engine, std::chrono::milliseconds limit = 60s) {
    output.clear();
    return engine.scan({"TBSCAN", tmp.file("wrk"), tmp.file("scan"), limit}, output);
  }
  TempDir tmp;
  std::string output;
};

// Loaded once: a database changed on disk during the run is not read
// again, until release() has given the loaded one back.
TEST_F(ScanEngineTest, InProcessTheDatabaseIsLoadedOnceUntilReleased) {
  ScanEngine engine(only(ScanWay::libclamav, tmp));
  EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
  EXPECT_EQ(engine.path(), ScanEngine::Path::libclamav);
  EXPECT_NE(output.find(tmp.file("wrk/README.TXT") + ": OK\r\n"), std::string::npos) << output;
  EXPECT_NE(output.find(tmp.file("wrk/EICAR.COM") + ": Eicar-Test-Signature.UNOFFICIAL FOUND\r\n"),
            std::string::npos)
      << output;
  tmp.write("scan/EICAR.HDB", damaged_signature());
  EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
  EXPECT_TRUE(engine.last_failure().empty());

  engine.release();
  EXPECT_EQ(engine.path(), ScanEngine::Path::none);
  EXPECT_EQ(scan(engine).kind, Kind::not_scanned);
  EXPECT_NE(engine.last_failure().find("cannot be read"), std::string::npos) << engine.last_failure();
}

// The system's clamd is taken when it answers and scans with the database
// the scan is to use, here ClamAV's default; with a database of the
// scanner's own, or once it no longer answers, the database is loaded in
// process instead.
TEST_F(ScanEngineTest, ClamdIsTakenWhenItAnswersWithTheScansDatabase) {
  DROMLEX_REQUIRE_CLAMD();
  ClamdServer clamd(tmp.file("clamd"), tmp.file("clamd-db"));
  ScanEngineOptions options = test_scan_options(tmp);
  options.clamd_conf = clamd.config_file();
  {
    ScanEngine engine(options);
    EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
    EXPECT_EQ(engine.path(), ScanEngine::Path::libclamav) << "the scanner's own database";
  }
  std::remove(tmp.file("scan/EICAR.HDB").c_str());
  options.default_database_dir = tmp.file("clamd-db");
  {
    ScanEngine engine(options);
    EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
    EXPECT_EQ(engine.path(), ScanEngine::Path::clamd);
    EXPECT_NE(clamd.log().find("Eicar-Test-Signature.UNOFFICIAL FOUND"), std::string::npos) << clamd.log();
  }
  clamd.stop();
  ScanEngine engine(options);
  EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
  EXPECT_EQ(engine.path(), ScanEngine::Path::libclamav);
}

// clamd settled on stays the way to scan: gone or frozen in the middle of
// a run it is no scan, never a silent change of database or a clean one.
TEST_F(ScanEngineTest, ClamdGoneOrFrozenMidRunIsNoScan) {
  DROMLEX_REQUIRE_CLAMD();
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "stopped");
    ClamdServer clamd(tmp.file("scan"), tmp.file("scan"));
    ScanEngine engine(test_scan_options(tmp));
    EXPECT_EQ(scan(engine).kind, Kind::infected) << output;
    EXPECT_EQ(engine.path(), ScanEngine::Path::clamd);
    if (frozen) {
      clamd.freeze();
    } else {
      clamd.stop();
    }
    EXPECT_EQ(scan(engine, 500ms).kind, Kind::not_scanned) << output;
    EXPECT_EQ(engine.path(), ScanEngine::Path::clamd);
    EXPECT_NE(engine.last_failure().find(frozen ? "did not" : "start clamd again"), std::string::npos)
        << engine.last_failure();
    EXPECT_NE(output.find("TBSCAN: " + engine.last_failure()), std::string::npos) << output;
  }
}

// Past the time limit nothing counts as scanned: clamscan is stopped, and
// what libclamav cut short is not taken for clean.
TEST_F(ScanEngineTest, TimeLimitReachedIsNoScan) {
  tmp.write("wrk/BIG.DAT", std::string(32 << 20, 'z'));
  for (ScanWay way : {ScanWay::clamscan, ScanWay::libclamav}) {
    SCOPED_TRACE(way_name(way));
    ScanEngine engine(only(way, tmp));
    EXPECT_EQ(scan(engine, 1ms).kind, Kind::not_scanned) << output;
    EXPECT_NE(engine.last_failure().find("1 ms"), std::string::npos) << engine.last_failure();
  }
}

}  // namespace
}  // namespace dromlex
