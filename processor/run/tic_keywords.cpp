/*
 * Walks the lines that keyword_lines splits from a TIC and sorts their values into a record.
 * read_tic_by_keywords fills the fields a layout would fill, then calls add_unpositioned_values,
 * which goes over the text again for the rest; layout TICs get that second pass alone. Missing
 * lines are no error here: keyword_tic_problem judges the finished record.
 */
#include "processor/run/tic_keywords.h"

#include "common/text_case.h"
#include "processor/core/keyword_lines.h"

namespace dromlex {

namespace {

// With 15 characters "fido_nodelist_zone2" becomes "FIDO_NODELIST_Z".
constexpr std::size_t kAreaLength = 15;

// The flag, not an empty field, marks the value as given, so an empty first line still wins over a
// later one with a value.
void keep_first(std::string& field, bool& seen, const std::string& value) {
  if (seen) return;
  field = value;
  seen = true;
}

void keep_first(std::optional<std::string>& field, const std::string& value) {
  if (!field) field = value;
}

// Appends one description line as the layouts join their pieces.
void join_line(std::string& description, const std::string& line) {
  // The limit counts the separators too, so the cut can fall inside a ", " or a line; once it is
  // reached, further lines are dropped.
  if (description.size() >= kDescriptionLimit) return;
  if (!description.empty()) description += ", ";
  description += line;
  if (description.size() > kDescriptionLimit) description.resize(kDescriptionLimit);
}

}  // namespace

void add_unpositioned_values(TicRecord& record, std::string_view text) {
  bool long_name_seen = false;
  bool origin_seen = false;
  // FROM goes into `sender` here, apart from from_address, so that a layout's own reading of the
  // address is not overwritten.
  bool sender_seen = false;
  for (const KeywordLine& line : keyword_lines(text)) {
    if (line.keyword == "SIZE") keep_first(record.size, line.value);
    else if (line.keyword == "CRC") keep_first(record.crc, line.value);
    else if (line.keyword == "PW") keep_first(record.password, line.value);
    else if (line.keyword == "LFILE" || line.keyword == "FULLNAME") keep_first(record.long_name, long_name_seen, line.value);
    else if (line.keyword == "ORIGIN") keep_first(record.origin, origin_seen, as_one_line(line.value));
    else if (line.keyword == "FROM") keep_first(record.sender, sender_seen, as_one_line(line.value));
  }
}

TicRecord read_tic_by_keywords(std::string_view tic_name, std::string_view text) {
  TicRecord record;
  record.tic_name = std::string(tic_name);
  record.read_by_keywords = true;
  bool area_seen = false;
  bool file_seen = false;
  bool from_seen = false;
  std::string descriptions;
  std::string long_descriptions;
  for (const KeywordLine& line : keyword_lines(text)) {
    if (line.keyword == "AREA") {
      keep_first(record.area, area_seen, as_one_line(to_upper_ascii(line.value.substr(0, kAreaLength))));
    } else if (line.keyword == "FILE") {
      keep_first(record.file_name, file_seen, as_one_line(line.value));
    } else if (line.keyword == "FROM") {
      keep_first(record.from_address, from_seen, as_one_line(line.value));
    } else if (line.keyword == "DESC") {
      join_line(descriptions, as_one_line(line.value));
    } else if (line.keyword == "LDESC") {
      join_line(long_descriptions, as_one_line(line.value));
    } else if (line.keyword == "REPLACES" && !line.value.empty()) {
      // Empty values were skipped above, so an empty `replaces` means that none has been taken
      // yet.
      if (record.replaces.empty()) record.replaces = line.value;
      else record.further_replaces.push_back(line.value);
    }
  }
  record.description = descriptions;
  // Collected apart, the Ldesc lines follow Desc even where they stand before it in the TIC.
  // Without any Desc, "first,second" and "third" give "first,second, third".
  if (!long_descriptions.empty()) join_line(record.description, long_descriptions);
  add_unpositioned_values(record, text);
  return record;
}

std::string keyword_tic_problem(const TicRecord& record) {
  if (record.area.empty()) return "it has no Area line";
  if (record.file_name.empty()) return "it has no File line";
  return {};
}

}  // namespace dromlex
