#pragma once
// Registering a placed file in the board's file base: the one-entry import
// list wrk.bbs in the area directory, handed to "rafile import".

#include <string>

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// "rafile import " + ra_area_number + " " + area_dir + "\WRK.BBS ", and,
// when uploaded_by_enabled is "Y", " /U" + uploader.
std::string import_command(const Settings& settings, const AreaEntry& area);

// Writes wrk.bbs in area.area_dir: file_name, a blank, then either every
// item of the File_Id.Diz waiting there (when run.diz_found), each followed
// by a blank, without a line end, or the TIC's description with a line end.
// A File_Id.Diz that cannot be opened gives the description instead; it is
// deleted after use and diz_found cleared. Throws DosError when wrk.bbs
// cannot be written completely (a partial wrk.bbs is removed).
void write_import_list(Run& run, const AreaEntry& area);

// The whole import: list written, start_dir entered, logged (levels 1 and 2),
// colour 7, the import command run from start_dir, wrk.bbs deleted, banner
// redrawn. True when rafile reported success (errorlevel 0). When wrk.bbs
// cannot be written nothing is imported, or when rafile could not be
// started or reported failure: an always-level "??" entry says so and
// false is returned; the caller leaves file and TIC in the inbound
// directory. start_dir is current afterwards.
bool import_into_file_base(Run& run, const AreaEntry& area);

}  // namespace dromlex
