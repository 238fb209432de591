/*
 * Looks the TIC's sender up among the links and compares passwords; a refusal builds one log entry
 * with the reason and hands the TIC to set_aside_tic.
 */
#include "processor/run/sender_check.h"

#include "processor/core/tic_set_aside.h"

namespace dromlex {

const Link* sending_link(const Run& run) { return run.links ? run.links->find(sender_of(run.tic)) : nullptr; }

bool sender_accepted(Run& run) {
  if (!run.links) return true;
  const TicRecord& tic = run.tic;
  const Link* link = sending_link(run);
  if (link && password_matches(*link, tic.password)) return true;
  std::string entry = "  ?? " + tic.tic_name;
  const std::string& sender = sender_of(tic);
  // Asked before the link, so that a TIC without a sender is not reported as coming from a blank
  // address.
  if (sender.empty()) {
    entry += " names no sender (From); only the links in Dromlex.Lnk are taken!";
  } else if (!link) {
    entry += " is from " + sender + ", which is not a link in Dromlex.Lnk!";
  } else {
    entry += " from " + sender + (tic.password ? " carries a wrong TIC password!" : " carries no TIC password!");
  }
  set_aside_tic(run, "*.s*", kRefusedSenderExtension, LogLevel::always, entry);
  return false;
}

}  // namespace dromlex
