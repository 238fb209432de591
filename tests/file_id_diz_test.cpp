// End-to-end runs of dromlex over archives with and without File_Id.Diz:
// real ZIP, ARJ, SDN and stored LZH archives unpacked by the built-in
// unpackers, the description imported in its item-joined form, and archives
// that try to write or read outside the scratch directory.

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

const Member kReadme = {"README.TXT", "Read me\r\n", ""};
const std::string kDiz = "Great game, version 2\r\nby me\r\n";

TEST(FileIdDiz, EachArchiveKindWithAndWithoutADescription) {
  ArchiveBoard b;
  const Member diz = {"FILE_ID.DIZ", kDiz, ""};
  make_archive(b.board, Archiver::zip, "C:\\IN\\ZIPDIZ.ZIP", {kReadme, diz});
  make_archive(b.board, Archiver::zip, "C:\\IN\\ZIPNONE.ZIP", {kReadme});
  make_archive(b.board, Archiver::arj, "C:\\IN\\ARJDIZ.ARJ", {diz, kReadme});
  make_archive(b.board, Archiver::arj, "C:\\IN\\ARJNONE.ARJ", {kReadme});
  make_archive(b.board, Archiver::arj, "C:\\IN\\SDNDIZ.SDN", {kReadme, {"file_id.diz", kDiz, ""}});
  make_archive(b.board, Archiver::lha, "C:\\IN\\LZHDIZ.LZH", {kReadme, {"File_Id.Diz", kDiz, ""}});
  make_archive(b.board, Archiver::lha, "C:\\IN\\LZHNONE.LZH", {kReadme});
  // Not unpacked: an ARC (no extraction kind). DOS names have no case, so a
  // lower-case extension is unpacked like any other.
  make_archive(b.board, Archiver::arc, "C:\\IN\\ARCDIZ.ARC", {diz});
  make_archive(b.board, Archiver::zip, "C:\\IN\\LOWER.zip", {diz});
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ZIPDIZ.ZIP", "Pkunzip.Exe."}, {"ZIPNONE.ZIP", "Pkunzip.Exe."}, {"ARJDIZ.ARJ", "Arj.Exe."},
      {"ARJNONE.ARJ", "Arj.Exe."},    {"SDNDIZ.SDN", "Arj.Exe."},      {"LZHDIZ.LZH", "Lha.Exe."},
      {"LZHNONE.LZH", "Lha.Exe."},    {"ARCDIZ.ARC", ""},              {"LOWER.zip", "Pkunzip.Exe."}};
  Lines body;
  long bytes = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [file, unpacker] = files[i];
    std::string tic = "B000000" + std::to_string(i + 1) + ".TIC";
    b.add_tic(tic, file, "Tic says " + file);
    body = body + b.opening(tic, file, "Tic says " + file);
    if (!unpacker.empty()) body = body + ArchiveBoard::unpacked(file, unpacker);
    body = body + ArchiveBoard::not_scanned() + b.placed(file);
    bytes += b.size_of(file);
  }
  const int n = static_cast<int>(files.size());
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {n, 0, 0, 0, n, bytes}));
  EXPECT_EQ(b.file_base(),
            "ARCDIZ.ARC   Tic says ARCDIZ.ARC\r\n"
            "ARJDIZ.ARJ   Great game version 2 by me \r\n"
            "ARJNONE.ARJ  Tic says ARJNONE.ARJ\r\n"
            "LOWER.ZIP    Great game version 2 by me \r\n"
            "LZHDIZ.LZH   Great game version 2 by me \r\n"
            "LZHNONE.LZH  Tic says LZHNONE.LZH\r\n"
            "SDNDIZ.SDN   Great game version 2 by me \r\n"
            "ZIPDIZ.ZIP   Great game version 2 by me \r\n"
            "ZIPNONE.ZIP  Tic says ZIPNONE.ZIP\r\n");
  // The description files went into the file base, not into the area.
  Lines area = b.board.list("C:\\FILES\\GAMES");
  EXPECT_EQ(area.size(), files.size());
  EXPECT_EQ(std::count(area.begin(), area.end(), "FILE_ID.DIZ"), 0);
  EXPECT_FALSE(b.board.exists("C:\\IN\\FILE_ID.DIZ"));
}

TEST(FileIdDiz, CommasQuotesCtrlZAndEightBitCharactersAsTheFieldReaderReadsThem) {
  ArchiveBoard b;
  make_archive(b.board, Archiver::zip, "C:\\IN\\ODD.ZIP",
               {{"FILE_ID.DIZ", "\"Quoted, text\" here,x\r\n\x81ut caf\x82\r\nend\x1a ignored, after Ctrl-Z", ""}});
  b.add_tic("B0000001.TIC", "ODD.ZIP", "Odd");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), "ODD.ZIP      Quoted, text here x \x81ut caf\x82 end \r\n");
}

// Nothing is unpacked without a scanner when File_Id.Diz is off.
TEST(FileIdDiz, OffWithoutScannerUnpacksNothing) {
  ArchiveBoard b;
  b.settings.import_file_id_diz = "N";
  make_archive(b.board, Archiver::zip, "C:\\IN\\ZIPDIZ.ZIP", {{"FILE_ID.DIZ", kDiz, ""}});
  b.add_tic("B0000001.TIC", "ZIPDIZ.ZIP", "Own words");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(b.opening("B0000001.TIC", "ZIPDIZ.ZIP", "Own words") +
                                     ArchiveBoard::not_scanned() + b.placed("ZIPDIZ.ZIP"),
                                 {1, 0, 0, 0, 1, b.size_of("ZIPDIZ.ZIP")}));
  EXPECT_EQ(b.file_base(), "ZIPDIZ.ZIP   Own words\r\n");
}

// A File_Id.Diz of megabytes and a TIC description of 100 KB are both cut
// at the description limit of 4096 characters.
TEST(FileIdDiz, DescriptionsAreCutAtTheLimit) {
  ArchiveBoard b;
  b.settings.log_level = "0";
  const std::string line(45, 'd');
  std::string diz;
  while (diz.size() < (3 << 20)) diz += line + "\r\n";
  make_archive(b.board, Archiver::zip, "C:\\IN\\BIG.ZIP", {{"FILE_ID.DIZ", diz, ""}});
  b.add_tic("B0000001.TIC", "BIG.ZIP", "Tic of BIG.ZIP");
  b.board.write_file("C:\\IN\\LONG.TXT", "Long");
  b.add_tic("B0000002.TIC", "LONG.TXT", std::string(100000, 't'));
  EXPECT_EQ(b.run().exit_code, 0);
  std::string joined;
  while (joined.size() < 4096) joined += line + " ";
  const std::string base = b.file_base();
  const std::size_t end = base.find("\r\n");
  ASSERT_NE(end, std::string::npos);
  // The description read from the limit's worth of File_Id.Diz: its lines
  // joined, cut short.
  const std::string big = base.substr(0, end);
  EXPECT_LE(big.size(), 13u + 4096u);
  EXPECT_GE(big.size(), 13u + 3900u);
  EXPECT_EQ(big.substr(0, 13 + 3900), "BIG.ZIP      " + joined.substr(0, 3900));
  EXPECT_EQ(base.substr(end + 2), "LONG.TXT     " + std::string(4096, 't') + "\r\n");
}

// The area directory has no room for the File_Id.Diz (it holds an older
// one of another file): the TIC's own description is registered, not the
// older one, and the file is placed all the same.
TEST(FileIdDiz, DescriptionThatCannotBeCopiedGivesTheTicsOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  ArchiveBoard b;
  const std::string area = b.board.host("C:\\FILES\\GAMES");
  if (mount("tmpfs", area.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  b.board.write_file("C:\\FILES\\GAMES\\FILE_ID.DIZ", "Older words\r\n");
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {{"FILE_ID.DIZ", std::string(40000, 'w'), ""}});
  b.add_tic("B0000001.TIC", "A.ZIP", "Own words");
  TestBoard::Result result = b.run();
  const std::string base = b.file_base();
  const Lines left = b.board.list("C:\\FILES\\GAMES");
  umount(area.c_str());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(base, "A.ZIP        Own words\r\n");
  EXPECT_EQ(left, (Lines{"A.ZIP", "FILE_ID.DIZ"}));
}

// A crashed run left its scratch directory with a File_Id.Diz and the
// unpacker's own work directory: the next archive, which has none, is
// described by its TIC, not by the leftover, and the scratch directory is
// gone afterwards.
TEST(FileIdDiz, LeftoverOfACrashedRunLendsNothing) {
  ArchiveBoard b;
  b.leave_scratch_directory({{"FILE_ID.DIZ", "Stale words\r\n"}, {".unpack-Ab12Cd/GAME.EXE", "half"}});
  make_archive(b.board, Archiver::zip, "C:\\IN\\FRESH.ZIP", {kReadme});
  b.add_tic("B0000001.TIC", "FRESH.ZIP", "Own words");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), "FRESH.ZIP    Own words\r\n");
}

// Every entry on drive C but in the start directory (configuration, log and
// file base), as paths below the drive's root.
Lines board_files(const ArchiveBoard& b) {
  Lines files;
  const std::string root = b.board.host("C:\\");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string path = entry.path().lexically_relative(root).string();
    if (path.rfind("BBS", 0) != 0) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Archives that try to reach outside the scratch directory, or whose
// File_Id.Diz is no regular file, or that are no archives at all: nothing is
// written outside the scratch directory, nothing outside it is read, and each
// TIC is placed with its own description.
TEST(FileIdDiz, HostileAndBrokenArchivesStayInsideTheScratchDirectory) {
  ArchiveBoard b;
  b.board.write_file("C:\\SECRET.TXT", "Secret words");
  b.board.write_file("C:\\IN\\SECRET.TXT", "Inbound secret");
  b.board.write_file("C:\\IN\\ESCAPE.ZIP", stored_zip({{"../../ESCAPED1.TXT", "out", ""},
                    {"/ESCAPED2.TXT", "out", ""},
                    {"..\\..\\ESCAPED3.TXT", "out", ""},
                    {"LINK.TXT", "", "../../SECRET.TXT"},
                    {"File_Id.Diz", "", "../SECRET.TXT"}}));
  b.board.write_file("C:\\IN\\ESCAPE.LZH", stored_lzh({{"../../ESCAPED4.TXT", "out", ""}, {"File_Id.Diz", "", "/etc/passwd"}}));
  b.board.write_file("C:\\IN\\DIRDIZ.ZIP", stored_zip({{"File_Id.Diz/", "", ""}, {"File_Id.Diz/inner.txt", "x", ""}}));
  b.board.write_file("C:\\IN\\EMPTY.ZIP", "");
  b.board.write_file("C:\\IN\\CORRUPT.ARJ", std::string("\x60\xEA garbage that is no archive", 29));
  b.board.write_file("C:\\IN\\LONGNAME.ZIP", stored_zip({{"a-long-member-name.text", "x", ""}, kReadme}));
  const Lines names = {"ESCAPE.ZIP", "ESCAPE.LZH", "DIRDIZ.ZIP", "EMPTY.ZIP", "CORRUPT.ARJ", "LONGNAME.ZIP"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    b.add_tic("B000000" + std::to_string(i + 1) + ".TIC", names[i], "Own " + names[i]);
  }
  const Lines before = board_files(b);
  EXPECT_EQ(b.run().exit_code, 0);
  std::string expected;
  for (std::string name : {"CORRUPT.ARJ", "DIRDIZ.ZIP", "EMPTY.ZIP", "ESCAPE.LZH", "ESCAPE.ZIP",
                                  "LONGNAME.ZIP"}) {
    expected += name + std::string(13 - name.size(), ' ') + "Own " + name + "\r\n";
  }
  EXPECT_EQ(b.file_base(), expected);
  // What changed on the board: the placed copies alone (the TICs handled
  // in COPY mode have their .TIC names again).
  Lines added;
  const Lines after = board_files(b);
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  Lines expected_added;
  for (const std::string& name : names) expected_added.push_back("FILES/GAMES/" + name);
  std::sort(expected_added.begin(), expected_added.end());
  EXPECT_EQ(added, expected_added);
  EXPECT_EQ(b.board.read_file("C:\\SECRET.TXT"), "Secret words");
}

}  // namespace
}  // namespace dromlex::testing
