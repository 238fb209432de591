// Arbitrary bytes as a name and a pattern (split at the first NUL): the
// validity test, the FCB form, matching and REN's renaming, each called
// with what its contract allows. Checks the forms' widths and that a valid
// name matches itself and renames to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/text_case.h"
#include "dos/fs/dos_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string name = input.substr(0, nul);
  const std::string pattern = nul == std::string::npos ? "*.*" : input.substr(nul + 1);

  const std::string fcb_name = to_fcb_form(name);
  const std::string fcb_pattern = to_fcb_form(pattern);
  if (fcb_name.size() != 11 || fcb_pattern.size() != 11) std::abort();
  (void)matches_fcb_pattern(fcb_name, fcb_pattern);
  (void)drop_blanks_before_dot(name);
  if (!is_valid_dos_name(name)) return 0;
  if (!matches_dos_pattern(name, name) || !matches_dos_pattern(name, "*.*")) std::abort();
  if (rename_by_pattern(name, name) != to_upper_ascii(name)) std::abort();
  (void)matches_dos_pattern(name, pattern);
  (void)rename_by_pattern(name, pattern);
  return 0;
}
