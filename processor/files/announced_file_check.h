#pragma once
// The check of the announced file against its TIC's Size and Crc (CRC-32,
// as zlib and PKZIP compute it), made before anything of the file is
// unpacked, placed or deleted. TICs read by their keywords are checked;
// TICs that a producer layout reads only when their link's entry in the
// links file asks for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// The CRC-32 of everything `reader` gives, read once to its end.
std::uint32_t crc32_of(FileReader& reader);

// A Crc value as TICs write it (hexadecimal, any case, up to 8 digits), or
// nullopt when it is none.
std::optional<std::uint32_t> parse_crc(std::string_view text);

// After the size step (run.announced_file holds the file as it then was):
// nullopt when the file may go on (no check wanted, no Size or Crc given,
// or both match). On a mismatch nothing is placed or deleted: an always
// entry names the file, what the TIC expected and what was found. While
// the TIC is within the late-file window (the file may still be on its
// way) it keeps its .TIC name and waits for a later run, which the entry's
// continuation line says; after that it is set aside as .BAD. Returns
// Next::tic then. A file that cannot be read for its CRC stays with its
// TIC for a later run, with an always entry that says why.
std::optional<Next> check_announced_file(Run& run);

}  // namespace dromlex
