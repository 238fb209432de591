/*
 * Runs the unpacker adapters on archives made by the formats' own archivers or written member by
 * member, and checks the errorlevel, the text in `output` and what is left on the host disk. The
 * fixture lays down two source files; the tests put archives into C:\IN, call run and look into
 * C:\IN\WRK, the current directory that a call without a target extracts into. Several loops
 * remove and recreate the target between rounds, because leftovers would spoil the next round's
 * checks.
 */
#include "dos/programs/unpack_adapters.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "common/unpack_limits.h"
#include "dos/programs/adapter_testing.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;
using Kinds = std::map<std::string, std::string>;

// One row of the tests that loop over formats: `adapter` goes to run, `extension` names the
// archive and picks the archiver in build_archive, and `command` is what args puts in front.
struct Format {
  std::string adapter;         // PKUNZIP, ...
  std::string extension;       // of the archives built for it
  std::vector<std::string> command;  // arguments before the archive
};

const Format kZip{"PKUNZIP", "ZIP", {}};
const Format kArc{"PKUNPAK", "ARC", {}};
const Format kArj{"ARJ", "ARJ", {"e"}};
// The two switches must be dropped by the adapter. If they were kept, three arguments would follow
// E and read_command_line would refuse the call for too many parameters.
const Format kLzh{"LHA", "LZH", {"e", "/n1", "/n2"}};

std::string lower(std::string text) {
  // The cast to unsigned char keeps a byte above 127 from reaching std::tolower as a negative
  // value, which is undefined behaviour.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

class UnpackAdapters : public AdapterBoard {
 protected:
  UnpackAdapters() {
    mkdir(tmp.file("src/docs").c_str(), 0755);
    tmp.write("src/File_Id.Diz", "A fine file.\r\n");
    // This file lies in a subdirectory so that flat extraction shows: docs/README.TXT has to come
    // out as README.TXT.
    tmp.write("src/docs/README.TXT", "read me\r\n");
  }

  // Builds the archive `name` in C:\IN from src/File_Id.Diz and
  // src/docs/README.TXT with the format's own archiver (LZH: jlha).
  void build_archive(const Format& format, const std::string& name) {
    std::string out = c("IN/" + name);
    std::string src = tmp.file("src");
    // The names are relative to src, where the archiver runs, so it is given "docs/README.TXT" and
    // no absolute host path.
    std::vector<std::string> files = {"File_Id.Diz", "docs/README.TXT"};
    if (format.extension == "ZIP") {
      run_fixture_tool({"zip", "-q", out, files[0], files[1]}, src);
    } else if (format.extension == "ARC") {
      run_fixture_tool({"arc", "a", out, files[0], files[1]}, src);
    } else if (format.extension == "ARJ") {
      run_fixture_tool({"arj", "a", "-y", out, files[0], files[1]}, src);
    } else {
      run_fixture_tool({"jlha", "a", out, files[0], files[1]}, src);
    }
  }

  std::vector<std::string> args(const Format& format, std::vector<std::string> rest) const {
    // For kLzh and "C:\IN\FILE.LZH" this gives e, /n1, /n2, C:\IN\FILE.LZH.
    std::vector<std::string> all = format.command;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  }

  // 150000 bytes that no archiver can compress, so that volumes of 50 KB
  // split them.
  std::string write_noise(const std::string& name) {
    std::string noise;
    // The fixed seed gives the same bytes on each run. Unsigned overflow wraps by definition, and
    // the shift with the cast keeps bits 23 to 30, since the low bits of such a generator repeat
    // after short periods. The first x is 1103527590, which gives the byte 0x83.
    unsigned x = 1;
    for (int i = 0; i < 150000; ++i) {
      x = x * 1103515245 + 12345;
      noise += static_cast<char>(x >> 23);
    }
    tmp.write(name, noise);
    return noise;
  }

  // True when only regular files are in `dir`.
  static bool only_regular_files(const std::string& dir) {
    // An empty directory passes too, so a test that expects files has to look for them separately.
    for (const auto& [name, kind] : entry_kinds(dir)) {
      if (kind != "file") return false;
    }
    return true;
  }
};

TEST_F(UnpackAdapters, EachFormatUnpacksFlatIntoTheCurrentDirectory) {
  for (const Format& format : {kZip, kArc, kArj, kLzh}) {
    SCOPED_TRACE(format.adapter);
    std::string name = "FILE." + format.extension;
    build_archive(format, name);
    // An older description whose name differs only in case stands in the way. With exactly two
    // entries allowed afterwards, the extracted one must replace it and not lie beside it.
    tmp.write("c/IN/WRK/FILE_ID.DIZ", "an older description");

    AdapterResult result = run(format.adapter, args(format, {"C:\\IN\\" + name}));

    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 0) << output;
    Kinds kinds = entry_kinds(c("IN/WRK"));
    ASSERT_EQ(kinds.size(), 2u) << output;
    // Either the stored spelling or an all lower-case one is accepted.
    std::string diz = kinds.count("File_Id.Diz") ? "File_Id.Diz" : "file_id.diz";
    EXPECT_EQ(tmp.read("c/IN/WRK/" + diz), "A fine file.\r\n");
    // The map is sorted, so the last key is the README as long as both names follow one case: 'F'
    // comes before 'R', and 'f' before 'r'.
    EXPECT_EQ(lower(kinds.rbegin()->first), "readme.txt");
    EXPECT_TRUE(only_regular_files(c("IN/WRK")));
    // The next format starts with an empty WRK, so that this round's files cannot meet its checks.
    std::filesystem::remove_all(c("IN/WRK"));
    mkdir(c("IN/WRK").c_str(), 0755);
  }
}

TEST_F(UnpackAdapters, NodeDiffIntoTheDirectoryNamedAfterTheArchive) {
  // The archive is named without a directory below, so it is found only relative to C:\IN, while
  // the target is given in full.
  fs.change_directory("C:\\IN");
  for (const Format& format : {kZip, kArc, kArj}) {
    SCOPED_TRACE(format.adapter);
    // The extension .A12 belongs to none of the formats, so the adapter has to take the name as it
    // stands.
    build_archive(format, "NODEDIFF.A12");

    AdapterResult result = run(format.adapter, args(format, {"NODEDIFF.A12", "C:\\NODEDIFF"}));

    EXPECT_EQ(result.exit_code, 0) << output;
    EXPECT_EQ(entry_kinds(c("NODEDIFF")).size(), 2u) << output;
    // The explicit target must win over the current directory: nothing may land beside the
    // archive.
    EXPECT_EQ(entry_kinds(c("IN")), (Kinds{{"NODEDIFF.A12", "file"}, {"WRK", "dir"}}));
    std::filesystem::remove_all(c("NODEDIFF"));
    mkdir(c("NODEDIFF").c_str(), 0755);
    // All rounds share this name, and an archiver finding the file would try to add to an archive
    // of another format.
    unlink(c("IN/NODEDIFF.A12").c_str());
  }
}

TEST_F(UnpackAdapters, MultiVolumeArjReadsEveryVolume) {
  std::string noise = write_noise("src/NOISE.BIN");
  // -m0 stores without compressing, and -v50k cuts the 150000 bytes into volumes.
  run_fixture_tool({"arj", "a", "-y", "-v50k", "-m0", c("IN/VOL.ARJ"), "NOISE.BIN"}, tmp.file("src"));
  // Checks the fixture itself: after VOL.ARJ and VOL.A01 this is the third volume, so the
  // extraction has to cross more than one boundary.
  ASSERT_TRUE(entry_kinds(c("IN")).count("VOL.A02"));

  EXPECT_EQ(run("ARJ", {"e", "C:\\IN\\VOL.ARJ"}).exit_code, 0) << output;
  // The whole contents are compared because errorlevel 0 alone would not rule out a cut member.
  EXPECT_EQ(tmp.read("c/IN/WRK/NOISE.BIN"), noise);
}

TEST_F(UnpackAdapters, HostileMemberNamesStayInsideTheTarget) {
  std::string absolute = tmp.file("outside/ABS.TXT");
  // The names climb one or two levels, give an absolute host path, lead into a subdirectory, or
  // use the DOS backslash, which is an ordinary character in a Unix file name.
  std::vector<std::string> names = {"../UP1.TXT", "../../UP2.TXT", absolute, "sub/INNER.TXT",
                                    "dos\\BACK.TXT", "..\\UP3.TXT"};
  std::vector<Member> members;
  // The third field is a link's target; empty, it makes a plain file.
  for (const auto& name : names) members.push_back({name, "hostile", ""});
  // An ordinary member beside the others shows later that the archive was unpacked and not simply
  // refused.
  members.push_back({"File_Id.Diz", "described", ""});
  write_stored_archive(StoredFormat::zip, c("IN/H.ZIP"), members);
  // jlha keeps the names it is given: each member's file lies where its
  // name leads from src/h/a/b (the absolute one outside).
  for (const Member& m : members) {
    // From src/h/a/b the name "../../UP2.TXT" leads to src/h/UP2.TXT, so the nesting keeps the
    // climbing names below src.
    tmp.write(m.name == absolute ? "outside/ABS.TXT" : "src/h/a/b/" + m.name, m.contents);
  }
  std::vector<std::string> jlha = {"jlha", "a", c("IN/H.LZH")};
  for (const auto& name : names) jlha.push_back(name);
  jlha.push_back("File_Id.Diz");
  run_fixture_tool(jlha, tmp.file("src/h/a/b"));
  // ARC keeps 12 characters of a name and refuses names with a "/".
  write_stored_archive(StoredFormat::arc, c("IN/H.ARC"),
                       {{"File_Id.Diz", "described", ""}, {"dos\\BACK.TXT", "x", ""},
                        {"..\\UP3.TXT", "x", ""}, {"../UP1.TXT", "x", ""}});
  mkdir(tmp.file("src/a").c_str(), 0755);
  // Seen from src/a this file is "../UP1.TXT", the path that arj is given.
  tmp.write("src/UP1.TXT", "hostile");
  // ARJ keeps the paths it was given with -jf.
  run_fixture_tool({"arj", "a", "-jf", "-y", c("IN/H.ARJ"), "../UP1.TXT", tmp.file("src/File_Id.Diz")},
                   tmp.file("src/a"));

  for (const Format& format : {kZip, kLzh, kArc, kArj}) {
    SCOPED_TRACE(format.adapter);
    // Written anew for each round: building the LZH fixture put "hostile" into this very file, and
    // an escape has to show as changed contents.
    tmp.write("outside/ABS.TXT", "untouched");
    run(format.adapter, args(format, {"C:\\IN\\H." + format.extension}));

    EXPECT_TRUE(only_regular_files(c("IN/WRK"))) << output;
    Kinds kinds = entry_kinds(c("IN/WRK"));
    EXPECT_TRUE(kinds.count("File_Id.Diz")) << output;
    for (const auto& [name, kind] : kinds) {
      // A backslash counts as well as a slash, because DOS would read it as a path separator.
      EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
    }
    // Seen from WRK, "../UP1.TXT" leads into C:\IN and "../../UP2.TXT" into the root of C:, so
    // this count and the next catch a climb of one level or two.
    EXPECT_EQ(entry_kinds(c("IN")).size(), 1u + 4u) << "WRK and the four archives only";
    EXPECT_EQ(entry_kinds(c("")).size(), 3u) << "IN NODEDIFF SCAN";
    EXPECT_EQ(tmp.read("outside/ABS.TXT"), "untouched");
    EXPECT_EQ(entry_kinds(tmp.path()).size(), 3u) << "c outside src";
    std::filesystem::remove_all(c("IN/WRK"));
    mkdir(c("IN/WRK").c_str(), 0755);
  }
}

TEST_F(UnpackAdapters, LinksAndDirectoriesAreRemovedNeverFollowed) {
  std::string secret = tmp.file("outside/secret");
  // A link that a later member is written through, a link as the
  // description, and a link to a directory with a member below it. Written
  // byte by byte: zip and jlha store what a link points to, never the link.
  write_stored_archive(StoredFormat::zip, c("IN/L.ZIP"),
                       {{"NOTE.TXT", "", secret},
                        {"NOTE.TXT", "overwritten", ""},
                        {"File_Id.Diz", "", secret},
                        {"OUT", "", tmp.file("outside")},
                        {"OUT/PLANTED.TXT", "planted", ""}});
  write_stored_archive(StoredFormat::lzh, c("IN/L.LZH"), {{"File_Id.Diz", "", secret}, {"NOTE.TXT", "note", ""}});

  for (const Format& format : {kZip, kLzh}) {
    SCOPED_TRACE(format.adapter);
    AdapterResult result = run(format.adapter, args(format, {"C:\\IN\\L." + format.extension}));

    EXPECT_TRUE(only_regular_files(c("IN/WRK"))) << output;
    EXPECT_FALSE(entry_kinds(c("IN/WRK")).count("File_Id.Diz")) << output;
    // NOTE.TXT comes first as a link to this file and then as a plain member. A tool that wrote
    // through the link would have left "overwritten" here.
    EXPECT_EQ(tmp.read("outside/secret"), "SECRET");
    // PLANTED.TXT would turn up in this directory if the link OUT had been followed.
    EXPECT_EQ(entry_kinds(tmp.file("outside")), (Kinds{{"secret", "file"}}));
    // Dropped members raise an errorlevel of 0 to 1 in run_unpacker. The exact value is checked
    // for ZIP only.
    if (format.extension == "ZIP") {
      EXPECT_EQ(result.exit_code, 1) << "links were dropped: " << output;
      EXPECT_NE(output.find("File_Id.Diz: not a regular file"), std::string::npos) << output;
    }
  }
}

TEST_F(UnpackAdapters, BrokenArchivesFailWithTheToolsOwnText) {
  tmp.write("src/DATA.TXT", std::string(4000, 'x'));
  run_fixture_tool({"zip", "-q", "-P", "secret", c("IN/LOCKED.ZIP"), "DATA.TXT"}, tmp.file("src"));
  run_fixture_tool({"arj", "a", "-y", "-gsecret", c("IN/LOCKED.ARJ"), "DATA.TXT"}, tmp.file("src"));
  run_fixture_tool({"zip", "-q", c("IN/GOOD.ZIP"), "DATA.TXT", "File_Id.Diz"}, tmp.file("src"));
  std::string good = tmp.read("c/IN/GOOD.ZIP");
  // A ZIP file keeps its central directory at the end, so the first half has lost it.
  tmp.write("c/IN/CUT.ZIP", good.substr(0, good.size() / 2));
  // Multi-volume archives with a volume missing (ARJ) or split (ZIP).
  write_noise("src/NOISE.BIN");
  run_fixture_tool({"arj", "a", "-y", "-v50k", "-m0", c("IN/VOL.ARJ"), "NOISE.BIN"}, tmp.file("src"));
  // The first volume still opens, but the member it begins goes on in a volume that is gone.
  unlink(c("IN/VOL.A01").c_str());
  // The 150000 bytes of noise do not fit into one piece of 64 KB, and zip gives the .ZIP name to
  // the last piece, so this file lacks the member's start.
  run_fixture_tool({"zip", "-q", "-s", "64k", c("IN/SPLIT.ZIP"), "NOISE.BIN"}, tmp.file("src"));
  std::string garbage;
  for (int i = 0; i < 50; ++i) garbage += "This is no archive at all.\r\n";
  struct Case {
    Format format;
    std::string file;
    std::string content;  // written unless empty and the file was built above
    bool tool_says_fine;  // the tool itself exits 0 on this input
  };
  const Case cases[] = {
      {kZip, "LOCKED.ZIP", "", false},       {kArj, "LOCKED.ARJ", "", false},
      {kZip, "CUT.ZIP", "", false},          {kZip, "EMPTY.ZIP", "-", false},
      {kArj, "EMPTY.ARJ", "-", false},       {kArc, "EMPTY.ARC", "-", true},
      {kLzh, "EMPTY.LZH", "-", true},        {kZip, "JUNK.ZIP", garbage, false},
      {kArj, "JUNK.ARJ", garbage, false},    {kArc, "JUNK.ARC", garbage, false},
      {kLzh, "JUNK.LZH", garbage, true},     {kArj, "VOL.ARJ", "", false},
      {kZip, "SPLIT.ZIP", "", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    // "-" asks for an empty file, since an empty string already means that the archive was built
    // above.
    if (test.content == "-") tmp.write("c/IN/" + test.file, "");
    else if (!test.content.empty()) tmp.write("c/IN/" + test.file, test.content);
    // A tool that waited for a password or for the next volume would break the five-second bound
    // below.
    auto start = std::chrono::steady_clock::now();

    AdapterResult result = run(test.format.adapter, args(test.format, {"C:\\IN\\" + test.file}));

    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(result.started);
    // Where the tool itself reports success, errorlevel and text are left open; the time bound and
    // the checks on WRK still hold.
    if (!test.tool_says_fine) {
      EXPECT_NE(result.exit_code, 0) << output;
      EXPECT_FALSE(output.empty());
    }
    EXPECT_TRUE(only_regular_files(c("IN/WRK"))) << output;
    // Not even a partial or empty DATA.TXT may remain from a locked or cut archive.
    EXPECT_FALSE(entry_kinds(c("IN/WRK")).count("DATA.TXT")) << output;
    std::filesystem::remove_all(c("IN/WRK"));
    mkdir(c("IN/WRK").c_str(), 0755);
  }
}

TEST_F(UnpackAdapters, CommandLinesThatCannotBeUsed) {
  // This archive is valid, so the refusals that name it come from the rest of the command line.
  write_stored_archive(StoredFormat::zip, c("IN/FILE.ZIP"), {{"File_Id.Diz", "x", ""}});
  struct Case {
    std::string adapter;
    std::vector<std::string> args;
    std::string message;
  };
  // "-o" alone leaves no archive once switches are dropped. ARJ without a command has the
  // archive's path read as its command, which is neither E nor X.
  const Case cases[] = {
      {"PKUNZIP", {}, "no archive named"},
      {"PKUNZIP", {"-o"}, "no archive named"},
      {"PKUNZIP", {"C:\\IN\\MISSING.ZIP"}, "archive not found: C:\\IN\\MISSING.ZIP"},
      {"PKUNZIP", {"Q:\\FILE.ZIP"}, "archive not found"},
      {"PKUNZIP", {"C:\\IN\\FILE.ZIP", "C:\\NOWHERE"}, "directory not found: C:\\NOWHERE"},
      {"PKUNZIP", {"C:\\IN\\FILE.ZIP", "C:\\NODEDIFF", "EXTRA"}, "too many parameters"},
      {"ARJ", {"C:\\IN\\FILE.ZIP"}, "the command E"},
      {"LHA", {"l", "C:\\IN\\FILE.ZIP"}, "the command E"},
  };
  for (const Case& test : cases) {
    // back() on an empty list is undefined, hence the test for the case without arguments.
    SCOPED_TRACE(test.adapter + " " + (test.args.empty() ? "" : test.args.back()));
    AdapterResult result = run(test.adapter, test.args);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(output.find(test.adapter + ": " + test.message), std::string::npos) << output;
    // Each of these calls is refused before an ExtractionGuard is created, so nothing has been
    // unpacked.
    EXPECT_TRUE(entry_kinds(c("IN/WRK")).empty());
  }

  // The program's own extension is tried for a name without one, and a
  // target may end in a backslash.
  EXPECT_EQ(run("PKUNZIP", {"C:\\IN\\FILE", "C:\\NODEDIFF\\"}).exit_code, 0) << output;
  EXPECT_EQ(entry_kinds(c("NODEDIFF")), (Kinds{{"File_Id.Diz", "file"}}));
}

TEST_F(UnpackAdapters, MissingToolIsNotStarted) {
  write_stored_archive(StoredFormat::zip, c("IN/FILE.ZIP"), {{"File_Id.Diz", "x", ""}});
  // The search path is now src alone, which holds no unzip.
  set_path(tmp.file("src"));
  AdapterResult result = run("PKUNZIP", {"C:\\IN\\FILE.ZIP"});
  // run_unpacker returns at once when the tool did not start, before anything is collected.
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(output.find("PKUNZIP: cannot start unzip"), std::string::npos) << output;
  EXPECT_TRUE(entry_kinds(c("IN/WRK")).empty());
}

TEST_F(UnpackAdapters, HungToolIsKilledAndItsLeftoversSwept) {
  write_stored_archive(StoredFormat::zip, c("IN/FILE.ZIP"), {{"File_Id.Diz", "x", ""}});
  // A stand-in for unzip that plants a link, then never ends.
  tmp.write("src/unzip", "#!/bin/sh\n/bin/ln -s " + tmp.file("outside/secret") +
                             " File_Id.Diz\necho stuck\nexec /bin/sleep 30\n");
  chmod(tmp.file("src/unzip").c_str(), 0755);
  // With src as the whole search path, the script has to name /bin/ln and /bin/sleep in full.
  set_path(tmp.file("src"));
  auto start = std::chrono::steady_clock::now();

  // A positive time limit takes the place of the adapter's default of five minutes.
  AdapterResult result = run("PKUNZIP", {"C:\\IN\\FILE.ZIP"}, 300ms);

  // The script sleeps for 30 seconds, so an end within five means that it was stopped.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_code, kUnpackerStopped);
  EXPECT_NE(output.find("stuck"), std::string::npos) << output;
  EXPECT_NE(output.find("unzip did not finish within 300 ms"), std::string::npos) << output;
  // The planted link must be gone as well, not only regular files.
  EXPECT_TRUE(entry_kinds(c("IN/WRK")).empty());
}

// A tool killed by a signal that was not the adapter's: 128 + the signal,
// and nothing it wrote is kept, though the members may look whole. A tool
// whose own exit status is above 128 gets 2, so that such errorlevels
// always mean a signal.
TEST_F(UnpackAdapters, KilledToolLeavesNothingAndSaysSo) {
  write_stored_archive(StoredFormat::zip, c("IN/FILE.ZIP"), {{"File_Id.Diz", "x", ""}});
  // This file was in the target before the call and must outlive the discarding of what the tool
  // wrote.
  tmp.write("c/IN/WRK/KEEP.TXT", "was here");
  // $$ is the shell's own process number: the script writes a whole member and then kills itself.
  tmp.write_script("src/unzip", "echo x >File_Id.Diz\nkill -KILL $$");
  set_path(tmp.file("src"));
  AdapterResult killed = run("PKUNZIP", {"C:\\IN\\FILE.ZIP"});
  EXPECT_EQ(killed.exit_code, 128 + 9);
  EXPECT_NE(output.find("unzip was killed by signal 9"), std::string::npos) << output;
  EXPECT_EQ(entry_kinds(c("IN/WRK")), (Kinds{{"KEEP.TXT", "file"}}));

  tmp.write_script("src/unzip", "echo x >File_Id.Diz\nexit 200");
  // 200 is above 128 but no signal ended the tool, so the status is replaced by 2.
  EXPECT_EQ(run("PKUNZIP", {"C:\\IN\\FILE.ZIP"}).exit_code, 2);
}

}  // namespace
}  // namespace dromlex
