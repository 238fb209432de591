#pragma once
// A program started by root on a board that belongs to another user (a
// sysop's "sudo dromlex", a root cron job) takes that user's identity before
// it touches anything, as spool programs do: every file it creates, its
// log, the file base and the files of the programs it starts included,
// belongs to the board's owner and group, so the later runs of the
// mailer's user can go on using them. What the run may do is then what
// that user's own runs may.

#include <optional>
#include <string>

namespace dromlex {

// Nothing when the process is not root or `host_dir` (the board's start
// directory) belongs to root; otherwise becomes its owner, with its group
// and the owner's other groups. Returns the message to refuse the run with
// when that cannot be done (the directory cannot be read, the identity not
// taken); `program` names the program in it.
std::optional<std::string> take_board_owners_identity(const std::string& host_dir, const std::string& program);

}  // namespace dromlex
