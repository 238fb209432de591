#include "processor/files/file_size.h"

#include "common/dos_error.h"
#include "processor/run/quiet_file_ops.h"
#include "common/text_writer.h"
#include "processor/run/capture_file.h"
#include "processor/run/text_range.h"

namespace dromlex {

namespace {

constexpr const char* kCaptureName = "filesize.cap";

bool is_summary_item(std::string_view item) { return characters(item, 3, 4) == "file"; }

std::string last_item_of(TextReader listing) {
  std::string last;
  while (!listing.at_end()) last = listing.read_item();
  return last;
}

// Style "DOS6": the number may be split at its commas into up to three items.
std::string dos6_size_text(TextReader& listing, const std::string& summary) {
  if (characters(summary, 25, 1) == "b") return characters(summary, 21, 3);
  std::string second = listing.read_item();
  if (characters(second, 5, 1) == "b") return last_characters(summary, 3) + characters(second, 1, 3);
  std::string third = listing.read_item();
  return last_characters(summary, 3) + second + characters(third, 1, 3);
}

}  // namespace

ListingStyle listing_style(std::string_view last_item) {
  return last_item.size() > 14 ? ListingStyle::dos5 : ListingStyle::dos6;
}

std::string size_text_from_listing(TextReader& listing, ListingStyle style) {
  std::string summary;
  while (!listing.at_end()) {
    summary = listing.read_item();
    if (is_summary_item(summary)) break;
  }
  if (style == ListingStyle::dos5) return characters(summary, 11, 12);
  return dos6_size_text(listing, summary);
}

float number_through_scratch_file(FileSystem& fs, std::string_view scratch_name,
                                  std::string_view text) {
  try {
    TextWriter out = TextWriter::open(fs, scratch_name, TextWriter::Mode::write);
    out.write_line(text);
    out.close();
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
    run_and_read_capture(run, "dir " + run.tic.file_name, kCaptureName, [&](TextReader& listing) {
      // Read twice from its start: once for its last item, once for the summary.
      style = listing_style(last_item_of(listing));
      text = size_text_from_listing(listing, style);
    });
    run.tic.file_size = number_through_scratch_file(
        run.fs, style == ListingStyle::dos5 ? "size.dat" : "SIZE.DAT", text);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace dromlex
