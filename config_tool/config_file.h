#pragma once
// Writing DROMLEX.CFG and the work files so that no reader ever sees half a
// file: dromlex reads the area list for every TIC, from cron, at any moment.
// The whole new file is written beside the old one and takes its place only
// once it is complete; on any failure the old file stays byte for byte and
// the caller gets the DOS description of what failed.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/board_lock.h"
#include "common/file_system.h"
#include "common/text_reader.h"

namespace dromlex {

inline constexpr const char* kAreaWorkFileName = "AREACFG.CFG";
inline constexpr const char* kSettingsWorkFileName = "TICTEMP.CFG";

// The lines of a text file, without their line ends.
using TextLines = std::vector<std::string>;

// Every item from the reader's place to the end of its file.
TextLines read_remaining_items(TextReader& in);

// Every item of the text file `name`, one per element, as the field reader
// gives them. Throws DosError(kFileNotFound / kPathNotFound).
TextLines read_all_items(FileSystem& fs, std::string_view name);

// Replaces (or creates) the file `name` with `lines`, each ended by CR LF,
// in one step. Throws DosError; `name` is then as it was.
void replace_text_file(FileSystem& fs, std::string_view name, const TextLines& lines);

// What a save says when a dromlex run holds the board.
inline constexpr const char* kBoardBusy = "a dromlex run is working on this board, try again";

// replace_text_file for DROMLEX.CFG in the current directory, holding
// `lock` (when given) meanwhile so that no dromlex run starts on a file in
// the making; once the new file is in place, deletes each of
// `scratch_files` that exists (a failure to delete one is no failure of the
// write). Throws DosError, and then deletes nothing: DosError(kBoardBusy)
// at once when a run holds the lock.
void write_config_file(FileSystem& fs, const TextLines& lines,
                       std::initializer_list<std::string_view> scratch_files = {},
                       BoardLock* lock = nullptr);

// Deletes the file `name` when it exists; a missing file is no failure.
// Throws DosError for any other refusal.
void delete_if_present(FileSystem& fs, std::string_view name);

}  // namespace dromlex
