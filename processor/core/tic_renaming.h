#pragma once
// What the steps that give a TIC a new extension share: the new name as it is
// shown and logged, and the "Renaming" line on screen row 18.

#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// The first eight characters of `tic_name` (its name field, blanks kept),
// "." and `extension`: renamed_tic_name("AB      .TIC", "BIC") is
// "AB      .BIC".
std::string renamed_tic_name(std::string_view tic_name, std::string_view extension);

// Row 18, column 21: "Renaming " (15), tic_name (14), " to " (15), new_name (14).
void show_renaming(Run& run, std::string_view new_name);

// Runs "ren " + tic_name + " " + pattern in the current directory and
// reports whether the TIC now has its new name (false when REN refused,
// for instance because a file of the new name exists already, and when the
// TIC was gone before it).
bool rename_tic(Run& run, std::string_view pattern);

// What the log says of a rename that REN refused: "Could not rename " +
// tic_name + " to " + new_name + "; it stays as it is."
std::string refused_rename_text(std::string_view tic_name, std::string_view new_name);

}  // namespace dromlex
