#pragma once
// What the settings editor's save writes to DROMLEX.CFG: the settings part
// under its presence conditions, the separator, and the area lines kept in
// AREACFG.CFG, item by item.

#include <cstddef>

#include "common/settings.h"
#include "config_tool/config_file.h"

namespace dromlex {

// Where the area lines of the save come from.
struct AreaLines {
  TextLines items;  // the items of AREACFG.CFG, one line each
  // The list was copied from DROMLEX.CFG by this load, whose
  // uploaded_by_enabled was `loaded_uploaded_by`.
  bool from_loaded_file = false;
  std::string loaded_uploaded_by;
};

// The lines of the new DROMLEX.CFG. When the list came from the loaded file
// in whole entries and the uploader switch now says otherwise ("Y" or not
// "Y"), the entries are reshaped so that dromlex still reads them: the
// uploader lines dropped, or an empty one added after each area number.
TextLines configuration_lines(const Settings& values, const AreaLines& areas);

// How many entries of `areas` lose an uploader that is not empty when
// configuration_lines reshapes them for `values`.
std::size_t uploaders_dropped(const Settings& values, const AreaLines& areas);

}  // namespace dromlex
