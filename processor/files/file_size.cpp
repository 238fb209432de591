/*
 * Gets the announced file's size from a captured "dir" listing: the size is picked out as text,
 * then written to a scratch file and read back as a number. A DosError at any of these steps ends
 * in false. Only after the size is stored is the file remembered for the later checks on it.
 */
#include "processor/files/file_size.h"

#include "common/dos_error.h"
#include "processor/files/announced_file_watch.h"
#include "processor/core/quiet_file_ops.h"
#include "common/text_writer.h"
#include "processor/core/capture_file.h"

namespace dromlex {

namespace {

constexpr const char* kCaptureName = "filesize.cap";

}  // namespace

float number_through_scratch_file(FileSystem& fs, std::string_view scratch_name,
                                  std::string_view text) {
  try {
    TextWriter out = TextWriter::open(fs, scratch_name, TextWriter::Mode::write);
    out.write_line(text);
    out.close();
    // The reader is a temporary that ends with this statement, before the file is deleted. A float
    // holds whole numbers exactly only up to 16777216.
    float value = TextReader::open(fs, scratch_name).read_number();
    fs.delete_file(scratch_name);
    return value;
  } catch (const DosError&) {
    delete_quietly(fs, scratch_name);
    throw;
  }
}

bool determine_file_size(Run& run) {
  try {
    ListingStyle style = ListingStyle::dos6;
    std::string text;
    // The callback hands its two results out through captured references, as the listing is read
    // only inside it.
    run_and_read_capture(run, "dir " + run.tic.file_name, kCaptureName, [&](TextReader& listing) {
      // Read twice from its start: once for its last item, once for the summary.
      style = listing_style(last_listing_item(listing));
      text = size_text_from_listing(listing, style);
    });
    run.tic.file_size = number_through_scratch_file(
        run.fs, style == ListingStyle::dos5 ? "size.dat" : "SIZE.DAT", text);
    remember_announced_file(run);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace dromlex
