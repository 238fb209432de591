#pragma once
// Names for the short-lived files that a program keeps beside their targets
// while it writes or links them: ".KIND-PID-N", hidden from every DOS
// listing (a leading dot is no DOS name) and unique per process. A program
// killed while one exists leaves it behind; the next program that writes
// into that directory removes the leftovers of processes that are gone.

#include <string>

namespace dromlex {

// A fresh name in the host directory `dir` for a temporary of `kind`
// ("copy", "link").
std::string temporary_name(const std::string& dir, const char* kind);

// Removes from `dir` the temporaries whose process no longer runs. Looks at
// each directory once per process; a directory that cannot be read is left
// as it is.
void remove_stale_temporaries(const std::string& dir);

}  // namespace dromlex
