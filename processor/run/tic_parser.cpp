#include "processor/run/tic_parser.h"

#include <optional>

#include "common/dos_error.h"
#include "common/text_case.h"

namespace dromlex {

namespace {

constexpr std::string_view kFileMgrCreator = "Created by FileMgr";
constexpr int kMaxPieces = 10;

bool begins_with(std::string_view item, std::string_view prefix) {
  return item.substr(0, prefix.size()) == prefix;
}

// Characters first .. first + count - 1 (counted from 1) of `line`, as far
// as the line holds them.
std::string cut(std::string_view line, std::size_t first, std::size_t count = std::string_view::npos) {
  if (line.size() < first) return {};
  return std::string(line.substr(first - 1, count));
}

void skip(TextReader& tic, int items) {
  for (int i = 0; i < items; ++i) tic.read_item();
}

// The lines of one TIC, found by position, and whether each line at a key
// position began with the keyword that the layout expects there.
struct TicLines {
  std::string area;
  std::string file;
  std::string description;
  std::string replaces;  // empty when the layout found no replaces line
  std::string from;
  bool keys_match = true;

  // `line` taken up at the key position of `keyword`.
  std::string& key(std::string& line, std::string_view keyword) {
    if (!begins_with(line, keyword)) keys_match = false;
    return line;
  }
};

// Joins up to ten continuation pieces to `description` as ", " + piece and
// returns the item that ended the joining by beginning with `terminator`, or
// nullopt after ten pieces without one.
std::optional<std::string> join_pieces(TextReader& tic, std::string& description,
                                       std::string_view terminator) {
  for (int piece = 0; piece < kMaxPieces; ++piece) {
    std::string item = tic.read_item();
    if (begins_with(item, terminator)) return item;
    description += ", ";
    description += item;
  }
  return std::nullopt;
}

// Tick: area (already read), one ignored, from, file, description with its
// pieces up to "CRC", the creator line, two or four ignored, then the
// replaces line unless that item is the "Path" line.
TicDialect read_tick(TextReader& tic, TicLines& lines) {
  skip(tic, 1);
  lines.key(lines.from = tic.read_item(), "From");
  lines.key(lines.file = tic.read_item(), "File");
  lines.key(lines.description = tic.read_item(), "Desc");
  if (!join_pieces(tic, lines.description, "CRC")) skip(tic, 1);
  const std::string creator = tic.read_item();
  const TicDialect dialect = cut(creator, 18, 4) == "2.00" ? TicDialect::TickV200 : TicDialect::TickV210;
  skip(tic, dialect == TicDialect::TickV200 ? 2 : 4);
  std::string item = tic.read_item();
  if (!begins_with(item, "Path")) lines.key(lines.replaces = std::move(item), "Replaces");
  return dialect;
}

// AllFix: area (already read), one ignored, from, two ignored, an optional
// "R" replaces line, an optional "M" line skipped once, the file line, the
// description with its pieces up to "Crc".
TicDialect read_allfix(TextReader& tic, TicLines& lines) {
  skip(tic, 1);
  lines.key(lines.from = tic.read_item(), "From");
  skip(tic, 2);
  std::string item = tic.read_item();
  if (begins_with(item, "R")) {
    lines.key(lines.replaces = std::move(item), "Replaces");
    item = tic.read_item();
  }
  if (begins_with(item, "M")) item = tic.read_item();
  lines.key(lines.file = std::move(item), "File");
  lines.key(lines.description = tic.read_item(), "Desc");
  join_pieces(tic, lines.description, "Crc");
  return TicDialect::AllFix;
}

// FileMgr, from the first item: an optional creator line, the file line, a
// replaces line unless the next item begins with "D", the description with
// its pieces up to the "Area" line, then three ignored items (or "Crc" and
// one ignored) before the from line.
TicDialect read_filemgr(TextReader& tic, TicLines& lines) {
  std::string item = tic.read_item();
  if (begins_with(item, kFileMgrCreator)) item = tic.read_item();
  lines.key(lines.file = std::move(item), "File");
  item = tic.read_item();
  if (begins_with(item, "D")) {
    lines.key(lines.description = std::move(item), "Desc");
  } else {
    lines.key(lines.replaces = std::move(item), "Replaces");
    lines.key(lines.description = tic.read_item(), "Desc");
  }
  std::optional<std::string> area = join_pieces(tic, lines.description, "Area");
  lines.key(lines.area = area ? std::move(*area) : tic.read_item(), "Area");
  skip(tic, begins_with(tic.read_item(), "Crc") ? 1 : 2);
  lines.key(lines.from = tic.read_item(), "From");
  return TicDialect::FileMgr;
}

// Cuts the fields out of their lines.
TicRecord to_record(std::string_view tic_name, const TicLines& lines) {
  if (lines.description.size() < 4) throw DosError(kIllegalFunctionCall);
  TicRecord record;
  record.tic_name = std::string(tic_name);
  record.area = as_one_line(to_upper_ascii(cut(lines.area, 6, 15)));
  record.file_name = as_one_line(cut(lines.file, 6, 12));
  record.description = as_one_line(cut(lines.description, 6, kDescriptionLimit));
  record.replaces = cut(lines.replaces, 10, 12);
  record.from_address = as_one_line(cut(lines.from, 6, 12));
  return record;
}

// Chooses the layout by the TIC's name and first item, and reads the TIC in it.
TicDialect read_layout(std::string_view tic_name, TextReader tic, TicLines& lines) {
  const char first = tic_name.empty() ? '\0' : tic_name.front();
  if (first == 'T' || first == 'A') {
    TextReader from_start = tic;  // a FileMgr TIC is read again from its first item
    lines.area = tic.read_item();
    if (!begins_with(lines.area, kFileMgrCreator)) {
      lines.key(lines.area, "Area");
      return first == 'T' ? read_tick(tic, lines) : read_allfix(tic, lines);
    }
    tic = std::move(from_start);
    lines = TicLines{};
  }
  return read_filemgr(tic, lines);
}

}  // namespace

std::string_view dialect_label(TicDialect dialect) {
  switch (dialect) {
    case TicDialect::TickV200:
      return " (Tick v2.00)";
    case TicDialect::TickV210:
      return " (Tick v2.10)";
    case TicDialect::AllFix:
      return " (AllFix)";
    case TicDialect::FileMgr:
      return " (Filemgr GAMMA/0.31)";
    case TicDialect::Keywords:
      return " (read by keywords)";
  }
  return "";
}

ParsedTic parse_tic(std::string_view tic_name, TextReader tic) {
  return read_by_layout(tic_name, std::move(tic)).value();
}

LayoutReading read_by_layout(std::string_view tic_name, TextReader tic) {
  TicLines lines;
  LayoutReading reading;
  try {
    ParsedTic parsed;
    parsed.dialect = read_layout(tic_name, std::move(tic), lines);
    parsed.record = to_record(tic_name, lines);
    reading.parsed = std::move(parsed);
  } catch (const DosError& failure) {
    reading.failure = failure.what();
  }
  reading.keys_match = lines.keys_match;
  return reading;
}

const ParsedTic& LayoutReading::value() const {
  if (!parsed) throw DosError(failure);
  return *parsed;
}

}  // namespace dromlex
