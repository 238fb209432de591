/*
 * The functions keep no state and return copies, so no piece refers back to the caller's text. A
 * line is taken apart in the order stages, redirections, command word, then built-in name or
 * arguments, each step working on what the one before it returned. Nothing here reports an error:
 * a malformed line shows up as an empty stage, file name or word.
 */
#include "dos/shell/command_line.h"

#include "common/text_case.h"

namespace dromlex {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads a redirection's file name starting at `pos` (blanks skipped first);
// leaves `pos` after it.
std::string read_target(std::string_view stage, std::size_t& pos) {
  while (pos < stage.size() && is_blank(stage[pos])) ++pos;
  std::size_t start = pos;
  // Stopping at "<" and ">" lets ">a>b" be read as two redirections.
  while (pos < stage.size() && !is_blank(stage[pos]) && stage[pos] != '<' && stage[pos] != '>') {
    ++pos;
  }
  return std::string(stage.substr(start, pos - start));
}

// True when `arg` may take a following ".EXT": its last path component is
// not empty and has no dot.
bool takes_extension(std::string_view arg) {
  // Only the last component counts: a dot in a directory name, as in "C:\X.Y\AB", does not stop
  // "AB" from taking an extension.
  std::size_t cut = arg.find_last_of("\\/:");
  std::string_view last = cut == std::string_view::npos ? arg : arg.substr(cut + 1);
  return !last.empty() && last.find('.') == std::string_view::npos;
}

bool is_extension(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '.' && arg[1] != '.' && arg[1] != '\\' && arg[1] != '/';
}

}  // namespace

std::vector<std::string> split_pipeline(std::string_view line) {
  std::vector<std::string> stages;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = line.find('|', start);
    // With no further bar the count is npos, which takes the rest; "a||b" gives an empty middle
    // stage.
    stages.emplace_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return stages;
    start = bar + 1;
  }
}

Redirected cut_redirections(std::string_view stage) {
  Redirected result;
  std::size_t pos = 0;
  while (pos < stage.size()) {
    char c = stage[pos];
    if (c == '<') {
      ++pos;
      result.input = read_target(stage, pos);
    } else if (c == '>') {
      // Set anew for each output, so ">>a >b" ends with b and append false.
      result.append = pos + 1 < stage.size() && stage[pos + 1] == '>';
      pos += result.append ? 2 : 1;
      result.output = read_target(stage, pos);
    } else {
      result.command += c;
      ++pos;
    }
  }
  return result;
}

CommandWord split_command_word(std::string_view command) {
  std::size_t start = 0;
  while (start < command.size() && is_blank(command[start])) ++start;
  std::size_t end = start;
  while (end < command.size() && !is_blank(command[end])) ++end;
  return {std::string(command.substr(start, end - start)), std::string(command.substr(end))};
}

BuiltinWord builtin_word(std::string_view word) {
  std::size_t end = word.find_first_of(".\\/");
  if (end == std::string_view::npos) end = word.size();
  return {to_upper_ascii(word.substr(0, end)), end};
}

bool is_drive_change(std::string_view command, char& drive) {
  std::string text = trim_blanks(command);
  if (text.size() != 2 || text[1] != ':') return false;
  char letter = text[0];
  // `drive` is written only on success, in the case it was typed.
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  drive = letter;
  return true;
}

std::vector<std::string> split_arguments(std::string_view tail) {
  std::vector<std::string> args;
  std::size_t pos = 0;
  while (pos < tail.size()) {
    while (pos < tail.size() && is_blank(tail[pos])) ++pos;
    std::size_t start = pos;
    while (pos < tail.size() && !is_blank(tail[pos])) ++pos;
    // Trailing blanks leave nothing to cut, so no empty argument is added.
    if (start == pos) break;
    std::string_view arg = tail.substr(start, pos - start);
    // With "AB   .TIC", AB is already in `args` when ".TIC" arrives, and becomes "AB.TIC"; that
    // now has a dot, so a further ".X" stays separate.
    if (!args.empty() && is_extension(arg) && takes_extension(args.back())) {
      args.back() += arg;
    } else {
      args.emplace_back(arg);
    }
  }
  return args;
}

std::string trim_blanks(std::string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && is_blank(text[start])) ++start;
  while (end > start && is_blank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

}  // namespace dromlex
