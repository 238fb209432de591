#pragma once
// Splitting a DOS command line: pipe stages, the redirections of a stage,
// the command word and the arguments. No quoting exists, as in DOS.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

// The stages of a pipe, split at every "|" ("a | b" gives "a " and " b").
// A line without "|" is one stage.
std::vector<std::string> split_pipeline(std::string_view line);

// A stage with its redirections cut out. ">f" creates or empties f, ">>f"
// appends to it, "<f" feeds it as input; the file name follows after
// optional blanks and ends at a blank or the next "<" or ">". The text
// around a redirection is kept as it stands, so "echo 5 >virus.cap" leaves
// "echo 5 ". When a redirection is given twice, the last one counts. A
// redirection without a file name leaves an empty name, which the caller
// reports.
struct Redirected {
  std::string command;
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool append = false;
};
Redirected cut_redirections(std::string_view stage);

// The command word and the rest: leading blanks are skipped, the word ends
// at a blank or tab, and the tail (starting with that blank, or empty) is
// everything after it.
struct CommandWord {
  std::string word;
  std::string tail;
};
CommandWord split_command_word(std::string_view command);

// The built-in command a word starts, when it does: the letters before the
// first ".", "\" or "/" ("cd.." is CD with ".." before the tail, "cd\" CD
// with "\"). `prefix_length` is the length of the name in the word; the
// caller looks the upper-cased name up in its table.
struct BuiltinWord {
  std::string name;  // upper case
  std::size_t prefix_length = 0;
};
BuiltinWord builtin_word(std::string_view word);

// True when `command` is a bare drive change such as "D:" (blanks around
// allowed); `drive` receives the letter.
bool is_drive_change(std::string_view command, char& drive);

// The arguments of a tail, split at blanks and tabs. A name followed by
// blanks and an extension ("AB      .TIC") is one argument, "AB.TIC", as the
// DOS file system ignores those blanks: an argument that starts with "."
// and a character other than ".", "\" or "/" joins the argument before it
// when that one's last path component has no "." of its own.
std::vector<std::string> split_arguments(std::string_view tail);

// `text` without blanks and tabs at either end.
std::string trim_blanks(std::string_view text);

}  // namespace dromlex
