/*
 * Builds ZIP, LZH and ARC archives in memory by joining header fields and member data, and writes
 * them to disk in one go. The formats share the little-endian encoder, the bitwise CRC and one
 * fixed timestamp, so equal input gives equal bytes for stored archives. ZIP members first become
 * ZipEntry records, which lets stored and deflated members pass through the same directory writer.
 * LZH and ARC need no directory: their members simply follow one another up to an end mark.
 */
#include "tests/kit/archive_writer.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace dromlex::testing {
namespace {

// Lowest byte first: 0x031E in 2 bytes gives 1E 03. Bits above the requested width are dropped.
std::string little_endian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A reflected CRC over `data`, bit by bit: the CRC-16 of LZH and ARC
// (polynomial 0xA001, from 0) and ZIP's CRC-32 (0xEDB88320, from and
// finally xor-ed with all ones).
template <typename Crc>
Crc reflected_crc(std::string_view data, Crc polynomial, Crc start) {
  Crc crc = start;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<Crc>((crc >> 1) ^ polynomial) : crc >> 1;
  }
  // The start value doubles as the final xor: 0 changes nothing, all ones inverts. Empty data
  // therefore gives 0 for both CRCs.
  return crc ^ start;
}

std::uint16_t crc16(std::string_view data) { return reflected_crc<std::uint16_t>(data, 0xA001, 0); }
std::uint32_t crc32(std::string_view data) { return reflected_crc<std::uint32_t>(data, 0xEDB88320, 0xFFFFFFFF); }

// Hours start at bit 11, minutes at bit 5, and the low bits count two-second steps: 2048 + 64 =
// 0x0840.
constexpr std::uint32_t kDosTime = (1 << 11) | (2 << 5);                 // 01:02:00
// Years since 1980 start at bit 9, the month at bit 5, the day at bit 0: 20480 + 32 + 1 = 0x5021.
constexpr std::uint32_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;  // 2020-01-01

std::string lzh_member(std::string_view method, std::string_view name, std::string_view data) {
  std::string body = std::string(method) + little_endian(data.size(), 4) + little_endian(data.size(), 4) +
                     little_endian(kDosTime, 2) + little_endian(kDosDate, 2) + '\x20' + '\0' +
                     static_cast<char>(name.size()) + std::string(name) + little_endian(crc16(data), 2);
  unsigned sum = 0;
  for (unsigned char c : body) sum += c;
  // The size byte leaves out itself and the checksum: 22 fixed bytes plus the name, so 30 for
  // GAME.TXT. It must fit in one byte, which limits names to 233 characters.
  return std::string(1, static_cast<char>(body.size())) + static_cast<char>(sum & 0xFF) + body +
         std::string(data);
}

}  // namespace

namespace {

// One member as the ZIP directory describes it.
struct ZipEntry {
  std::string name;
  std::uint16_t method;  // 0 stored, 8 deflated
  // Taken over the unpacked contents, so for a deflated member it is not the CRC of `data`.
  std::uint32_t crc;
  std::uint32_t size;    // unpacked
  std::string data;      // as stored
  std::uint32_t mode;
};

// A link is stored as a member whose data is the target path and whose mode has the symbolic link
// type; its `contents` are ignored.
ZipEntry stored_entry(const Member& m) {
  const bool link = !m.link_target.empty();
  const std::string& data = link ? m.link_target : m.contents;
  return {m.name, 0, crc32(data), static_cast<std::uint32_t>(data.size()), data, link ? 0120777u : 0100644u};
}

std::string zip_of(const std::vector<ZipEntry>& entries) {
  std::string local, central;
  for (const ZipEntry& e : entries) {
    // The run of fields that the local header and the directory entry have in common, from the
    // version needed to unpack (2.0 for deflate, else 1.0) to the extra field length.
    std::string common = little_endian(e.method == 8 ? 20 : 10, 2) + little_endian(0, 2) + little_endian(e.method, 2) +
                         little_endian(kDosTime, 2) + little_endian(kDosDate, 2) + little_endian(e.crc, 4) +
                         little_endian(e.data.size(), 4) + little_endian(e.size, 4) +
                         little_endian(e.name.size(), 2) + little_endian(0, 2);
    // The high byte 3 of 0x031E says Unix, which makes unpackers read the upper half of the
    // attributes as a mode: 0100644 becomes 0x81A40000. local.size() is this member's header
    // offset, so this must come before `local` grows.
    central += "PK\x01\x02" + little_endian(0x031E, 2) + common + little_endian(0, 2) +
               little_endian(0, 2) + little_endian(0, 2) + little_endian(e.mode << 16, 4) +
               little_endian(local.size(), 4) + e.name;
    local += "PK\x03\x04" + common + e.name + e.data;
  }
  std::string end = std::string("PK\x05\x06", 4) + little_endian(0, 4) + little_endian(entries.size(), 2) +
                    little_endian(entries.size(), 2) + little_endian(central.size(), 4) +
                    little_endian(local.size(), 4) + little_endian(0, 2);
  return local + central + end;
}

// A raw deflate stream of `mebibytes` MiB of zeros: the compressed block of
// one MiB, which a full flush makes stand on its own, again and again, then
// an empty last block.
std::string deflated_zeros(std::uint32_t mebibytes) {
  const std::string zeros(1 << 20, '\0');
  z_stream z{};
  // Negative window bits give raw deflate without the zlib header and trailer, as ZIP requires.
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  std::string block(deflateBound(&z, zeros.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(block.data());
  z.avail_out = static_cast<uInt>(block.size());
  // The full flush ends on a byte boundary and forgets earlier data, so copies of the block can be
  // joined. Leftover input would make the block shorter than one MiB.
  if (deflate(&z, Z_FULL_FLUSH) != Z_OK || z.avail_in != 0) throw std::runtime_error("deflate");
  block.resize(block.size() - z.avail_out);
  deflateEnd(&z);
  std::string stream;
  stream.reserve(block.size() * mebibytes + 2);
  for (std::uint32_t i = 0; i < mebibytes; ++i) stream += block;
  // Three header bits and a seven-bit end code, padded to two bytes. Without a last block the
  // stream would count as cut short.
  return stream + std::string("\x03\x00", 2);  // an empty fixed-code block, the last
}

}  // namespace

std::string stored_zip(const std::vector<Member>& members) {
  std::vector<ZipEntry> entries;
  for (const Member& m : members) entries.push_back(stored_entry(m));
  return zip_of(entries);
}

std::string zip_of_zeros(const std::vector<Member>& members, const std::string& name, std::uint32_t mebibytes) {
  // 4096 MiB is 2^32 bytes, which would wrap to 0 in the 32-bit size field.
  if (mebibytes >= 4096) throw std::invalid_argument("no ZIP64: at most 4095 MiB");
  std::vector<ZipEntry> entries;
  for (const Member& m : members) entries.push_back(stored_entry(m));
  const std::string mib(1 << 20, '\0');
  const uLong crc_mib = crc32_z(0, reinterpret_cast<const Bytef*>(mib.data()), mib.size());
  uLong crc = 0;
  // Combining the CRC of one MiB with itself avoids reading up to 4 GiB of zeros; 0, the CRC of no
  // data, is the start.
  for (std::uint32_t i = 0; i < mebibytes; ++i) crc = crc32_combine(crc, crc_mib, static_cast<z_off_t>(mib.size()));
  entries.push_back({name, 8, static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(mebibytes) << 20,
                     deflated_zeros(mebibytes), 0100644u});
  return zip_of(entries);
}

std::string stored_lzh(const std::vector<Member>& members) {
  std::string bytes;
  for (const Member& m : members) {
    bytes += m.link_target.empty() ? lzh_member("-lh0-", m.name, m.contents)
                                   : lzh_member("-lhd-", m.name + "|" + m.link_target, "");
  }
  // A header size of zero marks the end of the archive.
  return bytes + '\0';
}

std::string stored_arc(const std::vector<Member>& members) {
  std::string bytes;
  for (const Member& m : members) {
    if (!m.link_target.empty()) throw std::invalid_argument("ARC has no links: " + m.name);
    // The name field is 13 bytes with at least one closing zero: GAME.ZIP gets five. Without the
    // cut, the padding length would wrap below zero for long names.
    std::string name = m.name.substr(0, 12);
    // Here the date goes before the time, the reverse of ZIP and LZH.
    bytes += std::string("\x1a\x02") + name + std::string(13 - name.size(), '\0') +
             little_endian(m.contents.size(), 4) + little_endian(kDosDate, 2) + little_endian(kDosTime, 2) +
             little_endian(crc16(m.contents), 2) + little_endian(m.contents.size(), 4) + m.contents;
  }
  return bytes + std::string("\x1a\x00", 2);
}

void write_stored_archive(StoredFormat format, const std::string& path, const std::vector<Member>& members) {
  // The bytes are complete before the file is opened, so a link refused by stored_arc() leaves no
  // file behind.
  std::string bytes = format == StoredFormat::zip   ? stored_zip(members)
                      : format == StoredFormat::lzh ? stored_lzh(members)
                                                    : stored_arc(members);
  std::ofstream out(path, std::ios::binary);
  // A failed open makes the insertion fail too, so this one check covers both.
  if (!(out << bytes)) throw std::runtime_error("cannot write " + path);
}

}  // namespace dromlex::testing
