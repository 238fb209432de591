// Fuzzes the TIC parser: any bytes, read under each layout, either parse or
// fail with a DosError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_error.h"
#include "processor/run/tic_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"TFUZZ   .TIC", "AFUZZ   .TIC", "BFUZZ   .TIC"}) {
    try {
      dromlex::parse_tic(name, dromlex::TextReader(text));
    } catch (const dromlex::DosError&) {
      // A short or uncuttable TIC: a run-level failure, as intended.
    }
  }
  return 0;
}
