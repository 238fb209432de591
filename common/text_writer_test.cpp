/*
 * Runs the text writer over a file system in memory and compares the bytes that reach the file, or
 * the DOS failure that reaches the caller. The tests rest on one path: written text gathers in a
 * buffer, goes to the file once 64 KB is there, and the rest follows at close() or in the
 * destructor. A short text therefore meets a failing file at close(), a long one in write()
 * itself.
 */
#include "common/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_error.h"
#include "common/faulty_file_system.h"
#include "common/memory_file_system.h"
#include "common/text_reader.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

TEST(TextWriter, WritesLinesWithCrLfAndNothingElse) {
  MemoryFileSystem fs;
  TextWriter out = TextWriter::open(fs, "OUT.TXT", TextWriter::Mode::write);
  out.write_line("first");
  out.write_line("");
  // write() ends no line, so this text and the next join into one; the comma, blank and quotes go
  // out as given.
  out.write("a,b ");
  out.write_line("\"c\"");
  out.close();
  EXPECT_EQ(fs.contents("OUT.TXT"), "first\r\n\r\na,b \"c\"\r\n");
}

TEST(TextWriter, WriteEmptiesAndAppendContinues) {
  MemoryFileSystem fs;
  fs.put("LOG", "old contents\r\n");
  {
    TextWriter out = TextWriter::open(fs, "LOG", TextWriter::Mode::append);
    out.write_line("more");
    out.close();
  }
  EXPECT_EQ(fs.contents("LOG"), "old contents\r\nmore\r\n");
  TextWriter out = TextWriter::open(fs, "LOG", TextWriter::Mode::write);
  out.close();
  EXPECT_EQ(fs.contents("LOG"), "");
  TextWriter created = TextWriter::open(fs, "NEW", TextWriter::Mode::append);
  created.write_line("x");
  created.close();
  EXPECT_EQ(fs.contents("NEW"), "x\r\n");
}

// Bytes 0-255 go to the file unchanged and the field reader gives back a
// line of them as one item, apart from the bytes it defines.
TEST(TextWriter, PassesEveryByteThrough) {
  MemoryFileSystem fs;
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  TextWriter raw = TextWriter::open(fs, "RAW", TextWriter::Mode::write);
  raw.write(all);
  raw.close();
  EXPECT_EQ(fs.contents("RAW"), all);

  TextWriter line = TextWriter::open(fs, "LINE", TextWriter::Mode::write);
  line.write_line(every_plain_byte());
  line.close();
  TextReader reader = TextReader::open(fs, "LINE");
  EXPECT_EQ(reader.read_item(), every_plain_byte());
  EXPECT_TRUE(reader.at_end());
}

TEST(TextWriter, KeepsEverythingPastTheBuffer) {
  MemoryFileSystem fs;
  std::string expected;
  {
    TextWriter out = TextWriter::open(fs, "BIG", TextWriter::Mode::write);
    // The lines come to 588,890 bytes, so the buffer is handed over eight times at 65,536 or a
    // little more, and a tail is still in it when the writer moves.
    for (int i = 0; i < 50000; ++i) {
      std::string line = "line " + std::to_string(i);
      out.write_line(line);
      expected += line + "\r\n";
    }
    // The move must take the buffered tail along with the file; `out` is left without a file, so
    // its own destructor writes nothing.
    TextWriter moved = std::move(out);
    moved.write_line("after move");
    expected += "after move\r\n";
  }  // the destructor flushes what close() was not asked for
  EXPECT_EQ(fs.contents("BIG"), expected);
}

// A failing file reaches the caller with its DOS failure, at the write
// that hands the buffer over or at close.
TEST(TextWriter, FailuresOfTheFileReachTheCaller) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  fs.fail(Fault().of(FileOperation::open_for_writing).named("LOCKED").with(kAccessDenied));
  EXPECT_EQ(failure_of([&] { TextWriter::open(fs, "LOCKED", TextWriter::Mode::write); }),
            kAccessDenied);

  fs.fail(Fault().of(FileOperation::write).named("FULL"));
  TextWriter small = TextWriter::open(fs, "FULL", TextWriter::Mode::write);
  small.write_line("buffered");
  // The 10 bytes stayed in the buffer, so the failure shows only here.
  EXPECT_EQ(failure_of([&] { small.close(); }), kDiskFull);
  TextWriter large = TextWriter::open(fs, "FULL", TextWriter::Mode::append);
  // 200,000 bytes pass the 65,536 mark at once, so write() flushes and throws without waiting for
  // close().
  EXPECT_EQ(failure_of([&] { large.write(std::string(200000, 'x')); }), kDiskFull);

  fs.fail(Fault().of(FileOperation::close).named("SHUT"));
  TextWriter closing = TextWriter::open(fs, "SHUT", TextWriter::Mode::write);
  closing.write_line("all of it");
  EXPECT_EQ(failure_of([&] { closing.close(); }), kDiskFull);
}

// A replacement takes the old file's place only when it is closed.
TEST(TextWriter, ReplacementTakesEffectAtClose) {
  MemoryFileSystem fs;
  fs.put("CFG", "old\r\n");
  {
    TextWriter dropped(fs.open_for_replacing("CFG"));
    // The destructor still flushes this line into the replacement, but drops it without close(),
    // so CFG keeps its old text.
    dropped.write_line("half");
  }
  EXPECT_EQ(fs.contents("CFG"), "old\r\n");
  TextWriter out(fs.open_for_replacing("CFG"));
  out.write_line("new");
  EXPECT_EQ(fs.contents("CFG"), "old\r\n");
  out.close();
  EXPECT_EQ(fs.contents("CFG"), "new\r\n");
}

}  // namespace
}  // namespace dromlex
