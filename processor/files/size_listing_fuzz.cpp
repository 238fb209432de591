// Reads arbitrary bytes as the "dir" listing of the size step: the style
// from its last item, the size text, and the number the processor makes of
// that text. Only the documented DosError may come out.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_error.h"
#include "processor/files/size_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    TextReader listing(text);
    const std::string size_text =
        size_text_from_listing(listing, listing_style(last_listing_item(TextReader(text))));
    (void)TextReader(size_text + "\r\n").read_number();
  } catch (const DosError&) {
    // A listing that ends before its digits, or a size text without a number.
  }
  return 0;
}
