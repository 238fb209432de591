/*
 * Splits the text of a batch into lines and takes single lines apart for the interpreter's run
 * loop. That loop fetches a line by index, reads it, skips labels and empty commands, and fills in
 * the parameters just before running it. A GOTO comes back here to find its next index. Apart from
 * the stored lines no state is kept.
 */
#include "dos/shell/batch_file.h"

#include <cctype>

#include "common/text_case.h"
#include "dos/shell/command_line.h"

namespace dromlex {

BatchFile::BatchFile(std::string_view text) {
  std::size_t end = text.find('\x1a');
  if (end != std::string_view::npos) text = text.substr(0, end);
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    // Without a line feed nl is npos and the rest of the text is the last line; a line feed at the
    // very end adds no empty line.
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
}

std::optional<std::size_t> BatchFile::line_after_label(std::string_view label) const {
  std::string wanted = label_name(label);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    BatchLine line = read_batch_line(lines_[i]);
    // For a label on the last line i + 1 equals size(), which ends the run loop.
    if (line.label && label_name(line.command) == wanted) return i + 1;
  }
  return std::nullopt;
}

BatchLine read_batch_line(std::string_view line) {
  BatchLine result;
  std::string text = trim_blanks(line);
  if (!text.empty() && text[0] == '@') {
    result.silent = true;
    text = trim_blanks(std::string_view(text).substr(1));
  }
  result.label = !text.empty() && text[0] == ':';
  result.command = std::move(text);
  return result;
}

std::string label_name(std::string_view text) {
  std::string word = split_command_word(text).word;
  if (!word.empty() && word[0] == ':') word.erase(0, 1);
  return to_upper_ascii(word);
}

std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (line[i] == '%' && next == '%') {
      out += '%';
      ++i;
    } else if (line[i] == '%' && next >= '0' && next <= '9') {
      std::size_t index = static_cast<std::size_t>(next - '0');
      // A missing parameter adds nothing, but its digit is still skipped.
      if (index < params.size()) out += params[index];
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

std::optional<ErrorlevelTest> read_errorlevel_test(std::string_view tail) {
  ErrorlevelTest test;
  CommandWord word = split_command_word(tail);
  if (to_upper_ascii(word.word) == "NOT") {
    test.negate = true;
    word = split_command_word(word.tail);
  }
  if (to_upper_ascii(word.word) != "ERRORLEVEL") return std::nullopt;
  CommandWord number = split_command_word(word.tail);
  // At most five digits keep the number below 100000, so std::stoi cannot overflow.
  if (number.word.empty() || number.word.size() > 5) return std::nullopt;
  for (char c : number.word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  test.level = std::stoi(number.word);
  test.command = trim_blanks(number.tail);
  if (test.command.empty()) return std::nullopt;
  return test;
}

}  // namespace dromlex
