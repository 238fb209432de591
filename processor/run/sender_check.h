#pragma once
// The TIC password check: with a links file, only TICs from a listed link
// that carry its password are handled.

#include "processor/core/run.h"

namespace dromlex {

// The extension of a TIC whose sender the links file does not accept.
inline constexpr const char* kRefusedSenderExtension = "SIC";

// True when run.tic may be handled: the board has no links file, or the
// TIC's From is a listed link and its Pw is that link's password (without
// case). Otherwise the TIC is renamed .SIC ("ren TIC *.s*"), counted bad,
// and an always entry names the TIC and its sender, never a password;
// nothing of it is placed or removed.
bool sender_accepted(Run& run);

// The link of run.tic's sender in the links file, or nullptr (also when
// the board has none).
const Link* sending_link(const Run& run);

}  // namespace dromlex
