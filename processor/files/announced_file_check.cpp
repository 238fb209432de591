/*
 * Decides whether an announced file may go on by comparing it with the Size and Crc of its TIC.
 * check_announced_file first asks whether a check is wanted, then compares the size held in
 * run.announced_file, and only then reads the file itself. The size must therefore have been taken
 * beforehand, and the inbound directory must be current, as the file is opened by its bare name. A
 * mismatch ends in wait_or_set_aside; nullopt lets the pipeline continue.
 */
#include "processor/files/announced_file_check.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "common/dos_error.h"
#include "processor/core/late_file_window.h"
#include "processor/core/tic_set_aside.h"

namespace dromlex {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// True when the TIC's file is to be checked at all.
bool check_wanted(const Run& run) {
  const TicRecord& tic = run.tic;
  if (!tic.size && !tic.crc) return false;
  if (tic.read_by_keywords) return true;
  // A run without a links file, or a sender without an entry in it, means no check for a layout
  // TIC.
  const Link* link = run.links ? run.links->find(sender_of(tic)) : nullptr;
  return link && link->check_layout_crc;
}

// Nineteen digits are the limit because any such number fits 64 bits, while twenty may not; stoull
// therefore cannot throw for range.
std::optional<std::uint64_t> parse_size(std::string_view text) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoull(std::string(text));
}

std::string hex(std::uint32_t crc) {
  // Eight digits and the closing zero; smaller values are padded, so 0xABC gives 00000ABC.
  char text[9];
  std::snprintf(text, sizeof text, "%08X", crc);
  return text;
}

// What the TIC expects and what was found, as the log names them.
struct Comparison {
  bool matches = true;
  std::string expected;
  std::string found;

  void add(std::string_view what, const std::string& want, const std::string& got, bool same) {
    const char* comma = expected.empty() ? "" : ", ";
    expected += comma + std::string(what) + " " + want;
    found += comma + std::string(what) + " " + got;
    matches = matches && same;
  }
};

// Compares the size first, so that a file cut short is told without
// reading it; the CRC is read only for a file of the right size.
Comparison compare(Run& run) {
  const TicRecord& tic = run.tic;
  Comparison comparison;
  const std::uint64_t size = run.announced_file.size;
  if (tic.size) {
    // An unreadable Size gives nullopt, which equals no size, so it counts as a mismatch and is
    // logged in quotes as the TIC has it. A readable one is logged as a number: "0040" appears as
    // 40.
    const std::optional<std::uint64_t> want = parse_size(*tic.size);
    comparison.add("size", want ? std::to_string(*want) : "\"" + *tic.size + "\"", std::to_string(size),
                   want == size);
    if (!comparison.matches) return comparison;
  }
  if (tic.crc) {
    const std::optional<std::uint32_t> want = parse_crc(*tic.crc);
    const std::uint32_t got = crc32_of(*run.fs.open_for_reading(tic.file_name));
    comparison.add("CRC", want ? hex(*want) : "\"" + *tic.crc + "\"", hex(got), want == got);
  }
  return comparison;
}

Next wait_or_set_aside(Run& run, const std::string& entry) {
  const EntryStatus tic = run.fs.status(run.tic.tic_name);
  // The window is judged by the TIC's own status, not by that of the announced file.
  if (within_late_file_window(run, tic)) {
    log_entry(run, LogLevel::always, entry,
              {"               " + run.tic.tic_name + " waits for the file until " + late_file_window_end(tic) +
               "."});
  } else {
    set_aside_tic(run, "*.bad", "BAD", LogLevel::always, entry);
  }
  return Next::tic;
}

}  // namespace

std::uint32_t crc32_of(FileReader& reader) {
  std::vector<char> buffer(kChunk);
  uLong crc = crc32(0L, Z_NULL, 0);
  // Each read continues from the CRC so far, and a read of 0 bytes ends the loop. An empty file
  // keeps the starting value 0.
  while (std::size_t got = reader.read(buffer.data(), buffer.size())) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
  }
  return static_cast<std::uint32_t>(crc);
}

std::optional<std::uint32_t> parse_crc(std::string_view text) {
  // The characters are checked first because stoul would accept leading blanks, a sign or "0x" and
  // stop quietly at a stray character. Eight hexadecimal digits fill 32 bits exactly, so the cast
  // loses nothing.
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(std::string(text), nullptr, 16));
}

std::optional<Next> check_announced_file(Run& run) {
  if (!check_wanted(run)) return std::nullopt;
  const std::string& file = run.tic.file_name;
  Comparison comparison;
  // Opening or reading the file may fail; that is no mismatch, so the TIC is neither renamed nor
  // counted as bad.
  try {
    comparison = compare(run);
  } catch (const DosError& failure) {
    log_entry(run, LogLevel::always,
              "  ?? " + file + " could not be read for its CRC check (" + failure.what() + "); " + file +
                  " and TIC stay in the inbound directory.");
    return Next::tic;
  }
  if (comparison.matches) return std::nullopt;
  return wait_or_set_aside(run, "  ?? " + file + " is not the file " + run.tic.tic_name + " announces: expected " +
                                    comparison.expected + ", found " + comparison.found + "!");
}

}  // namespace dromlex
