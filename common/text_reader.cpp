#include "common/text_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "common/dos_error.h"

namespace dromlex {
namespace {

constexpr char kBlank = ' ';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCtrlZ = 26;

// The value of the unsigned decimal `number` that single precision cannot
// hold: its largest magnitude for an overflow, 0 for an underflow.
float saturated(std::string_view number) {
  double wide = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), wide);
  (void)ptr;
  bool overflow = ec == std::errc{} ? std::fabs(wide) >= 1.0
                                    : number.find_first_of("-") == std::string_view::npos;
  return overflow ? std::numeric_limits<float>::max() : 0.0f;
}

// Decimal number at the start of `text`: an optional sign, digits, an
// optional point with digits, an optional exponent; what follows the
// longest such prefix is ignored. No digits at all gives 0. Values beyond
// the single-precision range saturate at its largest magnitude; values too
// small for it become 0.
float parse_leading_number(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  auto skip_digits = [&] {
    std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  std::size_t digits = skip_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += skip_digits();
  }
  if (digits == 0) return 0.0f;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (skip_digits() > 0) end = i;
  }
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value,
                                   std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) value = saturated(text.substr(start, end - start));
  return negative ? -value : value;
}

}  // namespace

TextReader::TextReader(std::string contents) : data_(std::move(contents)) {
  std::size_t end = data_.find(kCtrlZ);
  if (end != std::string::npos) data_.resize(end);
}

TextReader TextReader::open(FileSystem& fs, std::string_view name) {
  return TextReader(fs.open_for_reading(name)->read_rest());
}

TextReader TextReader::open(FileSystem& fs, std::string_view name, std::size_t max_bytes) {
  std::unique_ptr<FileReader> file = fs.open_for_reading(name);
  std::string contents;
  char chunk[65536];
  while (contents.size() < max_bytes) {
    const std::size_t got = file->read(chunk, std::min(sizeof chunk, max_bytes - contents.size()));
    if (got == 0) break;
    contents.append(chunk, got);
  }
  return TextReader(std::move(contents));
}

bool TextReader::at_end() const { return pos_ >= data_.size(); }

void TextReader::skip_blanks() {
  while (pos_ < data_.size() && data_[pos_] == kBlank) ++pos_;
}

void TextReader::start_item() {
  skip_blanks();
  if (at_end()) throw DosError(kInputPastEnd);
}

void TextReader::end_delimited_item() {
  skip_blanks();
  if (at_end()) return;
  if (data_[pos_] == kComma) {
    ++pos_;
  } else if (data_[pos_] == kCr) {
    consume_line_end();
  }
}

void TextReader::consume_line_end() {
  ++pos_;  // the carriage return
  if (pos_ < data_.size() && data_[pos_] == kLf) ++pos_;
}

std::string TextReader::read_item() {
  start_item();
  return data_[pos_] == kQuote ? read_quoted_item() : read_plain_item();
}

// Everything up to the next quote (or the end); then blanks are skipped and
// one comma or line end is consumed.
std::string TextReader::read_quoted_item() {
  ++pos_;  // the opening quote
  std::size_t close = data_.find(kQuote, pos_);
  if (close == std::string::npos) close = data_.size();
  std::string item = data_.substr(pos_, close - pos_);
  pos_ = close < data_.size() ? close + 1 : close;
  end_delimited_item();
  return item;
}

// Everything up to the next comma, carriage return or the end: blanks and
// tabs at its start dropped, line feeds anywhere dropped, blanks (not tabs)
// at its end removed.
std::string TextReader::read_plain_item() {
  constexpr std::string_view kItemEnds = ",\r";          // comma, carriage return
  constexpr std::string_view kSkippedAtStart = " \t\n";  // blank, tab, line feed
  std::size_t end = std::min(data_.find_first_of(kItemEnds, pos_), data_.size());
  std::string_view field(data_.data() + pos_, end - pos_);
  std::string item;
  std::size_t at = std::min(field.find_first_not_of(kSkippedAtStart), field.size());
  for (std::size_t lf; (lf = field.find(kLf, at)) != std::string_view::npos; at = lf + 1) {
    item.append(field.substr(at, lf - at));
  }
  item.append(field.substr(at));
  pos_ = end;
  if (pos_ < data_.size() && data_[pos_] == kComma) {
    ++pos_;
  } else if (pos_ < data_.size()) {
    consume_line_end();
  }
  std::size_t last = item.find_last_not_of(kBlank);
  item.resize(last == std::string::npos ? 0 : last + 1);
  return item;
}

float TextReader::read_number() {
  start_item();
  std::size_t end = data_.find_first_of(",\r ", pos_);
  if (end == std::string::npos) end = data_.size();
  std::string_view item(data_.data() + pos_, end - pos_);
  float value = parse_leading_number(item);
  pos_ = end;
  end_delimited_item();
  return value;
}

bool lines_end_in_lf_alone(std::string_view text) {
  const std::size_t first_lf = text.find('\n');
  // An LF that belongs to a CR LF comes right after the first one's CR.
  return first_lf != std::string_view::npos && first_lf < text.find("\r\n");
}

}  // namespace dromlex
