#include "config_tool/config_file.h"

#include <chrono>

#include "common/dos_error.h"
#include "common/settings.h"
#include "common/text_reader.h"
#include "common/text_writer.h"

namespace dromlex {
namespace {

}  // namespace

TextLines read_all_items(FileSystem& fs, std::string_view name) {
  TextReader in = TextReader::open(fs, name);
  return read_remaining_items(in);
}

TextLines read_remaining_items(TextReader& in) {
  TextLines items;
  try {
    while (!in.at_end()) items.push_back(in.read_item());
  } catch (const DosError&) {
    // Only blanks were left after the last item.
  }
  return items;
}

void replace_text_file(FileSystem& fs, std::string_view name, const TextLines& lines) {
  // The replacing writer keeps the new bytes beside the old file and puts
  // them in its place only on close(); a writer dropped by a failure leaves
  // the old file as it was.
  TextWriter out(fs.open_for_replacing(name));
  for (const std::string& line : lines) out.write_line(line);
  out.close();
}

void write_config_file(FileSystem& fs, const TextLines& lines,
                       std::initializer_list<std::string_view> scratch_files, BoardLock* lock) {
  // An interactive program does not wait minutes for a run: the sysop is
  // told and saves again.
  if (lock && !lock->acquire(std::chrono::milliseconds(0), [] {})) throw DosError(kBoardBusy);
  struct Release {
    BoardLock* lock;
    ~Release() {
      if (lock) lock->release();
    }
  } release{lock};
  replace_text_file(fs, kConfigFileName, lines);
  for (std::string_view scratch : scratch_files) {
    try {
      delete_if_present(fs, scratch);
    } catch (const DosError&) {
      // DROMLEX.CFG is written; a scratch file left behind is harmless.
    }
  }
}

void delete_if_present(FileSystem& fs, std::string_view name) {
  try {
    fs.delete_file(name);
  } catch (const DosError& failure) {
    if (std::string_view(failure.what()) != kFileNotFound) throw;
  }
}

}  // namespace dromlex
