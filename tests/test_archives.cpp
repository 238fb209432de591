/*
 * Puts archives and virus scanner files onto a test board. Ordinary archives come from the real
 * zip, arj and arc tools, run over source files written to the board first. LZH and ZIP archives
 * that may hold symbolic links are instead assembled byte by byte from little-endian fields and
 * checksums. Their members are stored uncompressed under a fixed date and time, so the same
 * members give the same bytes.
 */
#include "tests/test_archives.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace dromlex::testing {

// With its escaped backslash counted once this is 68 bytes, the size given in the signature that
// write_test_signatures writes.
const char* const kEicar = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

namespace {

// Lowest byte first: 0x031E in two bytes gives 1E 03. Bits above the requested width are dropped,
// and `bytes` may be at most 4, the width of the value.
std::string little_endian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A reflected CRC over `data`, bit by bit: LZH's CRC-16 (polynomial 0xA001,
// from 0) and ZIP's CRC-32 (0xEDB88320, from and finally xor-ed with all
// ones).
template <typename Crc>
Crc reflected_crc(std::string_view data, Crc polynomial, Crc start) {
  Crc crc = start;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<Crc>((crc >> 1) ^ polynomial) : crc >> 1;
  }
  // The start value doubles as the final xor: zero leaves the CRC-16 as it is, all ones inverts
  // the CRC-32. Empty data gives 0 for both.
  return crc ^ start;
}

std::uint16_t crc16(std::string_view data) { return reflected_crc<std::uint16_t>(data, 0xA001, 0); }
std::uint32_t crc32(std::string_view data) { return reflected_crc<std::uint32_t>(data, 0xEDB88320, 0xFFFFFFFF); }

// Hours start at bit 11 and minutes at bit 5; the lowest five bits count seconds in steps of two.
constexpr std::uint32_t kDosTime = (1 << 11) | (2 << 5);                 // 01:02:00
constexpr std::uint32_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;  // 2020-01-01

// A level 0 header followed by the data. Its size byte leaves out itself and the checksum byte: 22
// plus the name's length, so 27 for "A.TXT". It has to fit one byte, which limits names to 233
// characters.
std::string lzh_member(std::string_view method, std::string_view name, std::string_view data) {
  std::string body = std::string(method) + little_endian(data.size(), 4) + little_endian(data.size(), 4) +
                     little_endian(kDosTime, 2) + little_endian(kDosDate, 2) + '\x20' + '\0' +
                     static_cast<char>(name.size()) + std::string(name) + little_endian(crc16(data), 2);
  unsigned sum = 0;
  for (unsigned char c : body) sum += c;
  return std::string(1, static_cast<char>(body.size())) + static_cast<char>(sum & 0xFF) + body +
         std::string(data);
}

}  // namespace

// Packs names and contents only; a link_target needs one of the stored writers below. A tool that
// fails throws, so no test goes on without its archive.
void make_archive(const TestBoard& board, Archiver archiver, std::string_view dos_archive,
                  const std::vector<Member>& members) {
  // A new source directory for each call keeps the members of earlier archives out of this one.
  static int counter = 0;
  const std::string source = "C:\\ARCHIVE.SRC\\" + std::to_string(++counter);
  board.make_dirs(source);
  std::vector<std::string> names;
  for (const Member& m : members) {
    board.write_file(source + "\\" + m.name, m.contents);
    names.push_back(m.name);
  }
  std::string out = board.host(dos_archive);
  std::vector<std::string> args;
  std::string tool;
  switch (archiver) {
    case Archiver::zip:
      tool = "/usr/bin/zip";
      args = {"-q", "-X", out};
      break;
    case Archiver::arj:
      tool = "/usr/bin/arj";
      args = {"a", "-y", "-+", out};
      break;
    case Archiver::arc:
      tool = "/usr/bin/arc";
      args = {"a", out};
      break;
  }
  args.insert(args.end(), names.begin(), names.end());
  // Run inside the source directory, the tool is given bare names and stores them without a path.
  TestBoard::Result result = board.run_binary(tool, args, source);
  if (result.exit_code != 0) throw std::runtime_error(tool + " failed: " + result.out + result.err);
}

void write_stored_lzh(const TestBoard& board, std::string_view dos_archive,
                      const std::vector<Member>& members) {
  std::string bytes;
  for (const Member& m : members) {
    // A link carries its target in the name, as in "LINK|TARGET", and has no data; its contents
    // are ignored.
    bytes += m.link_target.empty() ? lzh_member("-lh0-", m.name, m.contents)
                                   : lzh_member("-lhd-", m.name + "|" + m.link_target, "");
  }
  // A zero where the next header's size would stand ends the archive.
  bytes += '\0';
  board.write_file(dos_archive, bytes);
}

void write_stored_zip(const TestBoard& board, std::string_view dos_archive,
                      const std::vector<Member>& members) {
  std::string local, central;
  for (const Member& m : members) {
    const bool link = !m.link_target.empty();
    // A ZIP link stores its target as the member's data.
    const std::string& data = link ? m.link_target : m.contents;
    const std::uint32_t mode = link ? 0120777 : 0100644;
    // The 26 bytes that the local and central headers share. Stored data makes both sizes equal.
    std::string common = little_endian(10, 2) + little_endian(0, 2) + little_endian(0, 2) +
                         little_endian(kDosTime, 2) + little_endian(kDosDate, 2) +
                         little_endian(crc32(data), 4) + little_endian(data.size(), 4) +
                         little_endian(data.size(), 4) + little_endian(m.name.size(), 2) +
                         little_endian(0, 2);
    // The high byte 3 marks a Unix entry, so the mode in the upper half of the attributes is
    // honoured. local.size() is this member's offset, and is right only before its local header is
    // appended below.
    central += "PK\x01\x02" + little_endian(0x031E, 2) + common + little_endian(0, 2) +
               little_endian(0, 2) + little_endian(0, 2) + little_endian(mode << 16, 4) +
               little_endian(local.size(), 4) + m.name;
    local += "PK\x03\x04" + common + m.name + data;
  }
  std::string end = std::string("PK\x05\x06", 4) + little_endian(0, 4) + little_endian(members.size(), 2) +
                    little_endian(members.size(), 2) + little_endian(central.size(), 4) +
                    little_endian(local.size(), 4) + little_endian(0, 2);
  board.write_file(dos_archive, local + central + end);
}

void write_test_signatures(const TestBoard& board, std::string_view dos_dir) {
  board.write_file(std::string(dos_dir) + "\\test.hdb", "44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n");
}

void write_scanner_exiting_with(const TestBoard& board, std::string_view dos_dir, int exit_code) {
  // Both scanner names get a script that looks at nothing and reports only the exit code.
  for (const char* name : {"tbscan", "f-prot"}) {
    std::string path = std::string(dos_dir) + "\\" + name;
    board.write_file(path, "#!/bin/sh\nexit " + std::to_string(exit_code) + "\n");
    // Without the execute bit the script could not be started as a program.
    chmod(board.host(path).c_str(), 0755);
  }
}

}  // namespace dromlex::testing
