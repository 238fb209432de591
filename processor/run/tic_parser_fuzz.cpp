// Fuzzes the TIC readings: any bytes, read under each layout and as the
// TIC loop reads them (a layout, or by keywords), either give a record or
// fail with a DosError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_error.h"
#include "processor/run/tic_choice.h"
#include "processor/run/tic_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"TFUZZ   .TIC", "AFUZZ   .TIC", "BFUZZ   .TIC", "0FUZZ   .TIC"}) {
    try {
      dromlex::parse_tic(name, dromlex::TextReader(text));
    } catch (const dromlex::DosError&) {
      // A short or uncuttable TIC: a run-level failure, as intended.
    }
    try {
      const dromlex::ParsedTic parsed = dromlex::read_tic_text(name, dromlex::TextReader(text));
      // What a run logs and lists stays one line and within its limits; a
      // TIC read by its keywords names its area and file (a layout takes
      // what its positions hold, empty or not).
      const dromlex::TicRecord& tic = parsed.record;
      if (tic.read_by_keywords && (tic.area.empty() || tic.file_name.empty())) __builtin_trap();
      if (tic.description.size() > dromlex::kDescriptionLimit || tic.area.size() > 15) __builtin_trap();
      for (const std::string* field : {&tic.area, &tic.description, &tic.from_address, &tic.file_name}) {
        if (field->find_first_of("\r\n") != std::string::npos) __builtin_trap();
      }
    } catch (const dromlex::DosError&) {
      // Neither reading makes sense of it: set aside as .BAD.
    }
  }
  return 0;
}
