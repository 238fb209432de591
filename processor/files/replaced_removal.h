#pragma once
// Removing the older file that a TIC's "Replaces" names from the same
// file-base area with "rafile kill": a plain name when it exists in the area
// directory, a name ending in "*" when its comparison text is found in the
// listing of "dir <pattern> >kill.cap".

#include <optional>
#include <string>
#include <string_view>

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// True when `replaces` may be acted upon for a TIC of `file_name`: not
// empty, not "0", neither file_name in any case nor a pattern that matches
// it (the removal never touches the file just placed), free of blanks and
// of ":" "\" "/"
// "<" ">" "|", and a valid DOS name (for a pattern, one ending in "*":
// with "*" and "?" allowed), which a command line reads as exactly one
// argument.
bool is_acceptable_replaces(std::string_view replaces, std::string_view file_name);

// The comparison text of a pattern: `replaces` less its last two characters,
// for a pattern of 4 to 10 characters (NODELIST.* gives NODELIST); nullopt
// for other lengths, which then match nothing.
std::optional<std::string> pattern_comparison_text(std::string_view replaces);

// True when the pattern `replaces` names one family of files rather than
// most of an area: its name part (before the dot) holds no wildcard
// (NODELIST.*, NODEDIFF.A*), or at least three characters come before its
// first wildcard (TOOL*.ZIP). *, *.*, ?.*, *.ZIP and A*.* do not.
bool is_specific_pattern(std::string_view replaces);

// The removal of one name the TIC replaces (run.tic.replaces, or one of a
// keyword TIC's further Replaces); start_dir is current on entry of the
// first. With remove_replaced "Y"
// and an acceptable `replaces` that is found, logs "  $$ Killing file ..."
// (levels 1 and 2), runs "rafile kill <replaces> <ra_area_number>" from
// start_dir with colour 7 and redraws the banner. A pattern is found when
// an item of its "dir" listing equals its comparison text. A pattern whose
// listing holds no such item, or that matches file_name (NODELIST.* for
// NODELIST.123), removes instead, when it is a specific pattern, each
// other file of the area directory that it matches, one plain-name kill
// (with its own log entry) each; never file_name. Any failure ends the step
// quietly.
void remove_replaced_file(Run& run, const AreaEntry& area, const std::string& replaces);

}  // namespace dromlex
