#include "common/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_error.h"
#include "common/temp_dir_file_system.h"
#include "common/text_reader.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

TEST(TextWriter, WritesLinesWithCrLfAndNothingElse) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  TextWriter out = TextWriter::open(fs, "OUT.TXT", TextWriter::Mode::write);
  out.write_line("first");
  out.write_line("");
  out.write("a,b ");
  out.write_line("\"c\"");
  out.close();
  EXPECT_EQ(dir.read("OUT.TXT"), "first\r\n\r\na,b \"c\"\r\n");
}

TEST(TextWriter, WriteEmptiesAndAppendContinues) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("LOG", "old contents\r\n");
  {
    TextWriter out = TextWriter::open(fs, "LOG", TextWriter::Mode::append);
    out.write_line("more");
    out.close();
  }
  EXPECT_EQ(dir.read("LOG"), "old contents\r\nmore\r\n");
  TextWriter out = TextWriter::open(fs, "LOG", TextWriter::Mode::write);
  out.close();
  EXPECT_EQ(dir.read("LOG"), "");
  TextWriter created = TextWriter::open(fs, "NEW", TextWriter::Mode::append);
  created.write_line("x");
  created.close();
  EXPECT_EQ(dir.read("NEW"), "x\r\n");
}

// Bytes 0-255 go to the file unchanged and the field reader gives back a
// line of them as one item, apart from the bytes it defines.
TEST(TextWriter, PassesEveryByteThrough) {
  TempDir dir;
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  TextWriter raw = TextWriter::open_host(dir.file("RAW"), TextWriter::Mode::write);
  raw.write(all);
  raw.close();
  EXPECT_EQ(dir.read("RAW"), all);

  TextWriter line = TextWriter::open_host(dir.file("LINE"), TextWriter::Mode::write);
  line.write_line(every_plain_byte());
  line.close();
  TextReader reader = TextReader::open_host(dir.file("LINE"));
  EXPECT_EQ(reader.read_item(), every_plain_byte());
  EXPECT_TRUE(reader.at_end());
}

TEST(TextWriter, KeepsEverythingPastTheBuffer) {
  TempDir dir;
  std::string expected;
  {
    TextWriter out = TextWriter::open_host(dir.file("BIG"), TextWriter::Mode::write);
    for (int i = 0; i < 50000; ++i) {
      std::string line = "line " + std::to_string(i);
      out.write_line(line);
      expected += line + "\r\n";
    }
    TextWriter moved = std::move(out);
    moved.write_line("after move");
    expected += "after move\r\n";
  }  // the destructor flushes what close() was not asked for
  EXPECT_EQ(dir.read("BIG"), expected);
}

TEST(TextWriter, FailuresCarryTheDosDescription) {
  TempDir dir;
  EXPECT_EQ(failure_of([&] { TextWriter::open_host(dir.file("NO/FILE"), TextWriter::Mode::write); }),
            kPathNotFound);
  EXPECT_EQ(failure_of([&] { TextWriter::open_host(dir.path(), TextWriter::Mode::append); }),
            kAccessDenied);

  // /dev/full refuses every write with ENOSPC.
  TextWriter small = TextWriter::open_host("/dev/full", TextWriter::Mode::write);
  small.write_line("buffered");
  EXPECT_EQ(failure_of([&] { small.close(); }), kDiskFull);
  TextWriter large = TextWriter::open_host("/dev/full", TextWriter::Mode::write);
  EXPECT_EQ(failure_of([&] { large.write(std::string(200000, 'x')); }), kDiskFull);
}

}  // namespace
}  // namespace dromlex
