/*
 * Turns a directory listing into the list file and hands out its names one at a time. A rebuild
 * starts the reading over from the first entry, while run.offered_tics lives on in the run and
 * keeps names already handed out from coming again.
 */
#include "processor/run/tic_list.h"

#include "common/text_case.h"
#include "common/text_writer.h"
#include "dos/fs/dos_name.h"
#include "processor/core/capture_file.h"
#include "processor/core/directory_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/run/tic_list_entry.h"

namespace dromlex {

void enter_inbound_for_listing(Run& run, std::string_view current) {
  // Let go first because write_tic_list writes the same file anew; if a later step throws,
  // next_tic_name finds no list.
  run.tic_list.reset();
  show_mode_line(run);
  enter_directory(run, run.settings.inbound_path, current);
}

void write_tic_list(Run& run) {
  run_and_read_capture(run, "dir *.tic", "dir.cap", [&](TextReader& listing) {
    clear_row(run, 16, 50);
    TextWriter list = TextWriter::open(run.fs, kTicListName, TextWriter::Mode::write);
    while (!listing.at_end()) {
      if (auto entry = tic_list_entry(listing.read_item())) list.write_line(*entry);
    }
    // Closed before the file is opened for reading below, so that the reader finds the complete
    // list.
    list.close();
  });
  run.tic_list = TextReader::open(run.fs, kTicListName);
}

void rebuild_tic_list(Run& run) {
  // Normally the inbound directory is current here; a step that asked for the
  // rebuild from elsewhere must not make the listing run on another drive.
  enter_inbound_for_listing(run, run.fs.current_directory());
  write_tic_list(run);
}

std::optional<std::string> next_tic_name(Run& run) {
  if (!run.tic_list || run.tic_list->at_end()) return std::nullopt;
  enter_directory_fresh(run, run.settings.inbound_path);
  while (!run.tic_list->at_end()) {
    std::string name = run.tic_list->read_item();
    // The set's key ignores case and the blanks before the dot, but the caller gets the entry as
    // listed.
    if (run.offered_tics.insert(to_upper_ascii(drop_blanks_before_dot(name))).second) return name;
  }
  return std::nullopt;
}

}  // namespace dromlex
