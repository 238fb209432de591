// Splits arbitrary bytes as a DOS command line the way the interpreter
// does: pipe stages, redirections, command word, built-in word, drive
// change, arguments. Checks what the splitters promise about their pieces.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/shell/command_line.h"

namespace {

bool has_blank(const std::string& text) { return text.find_first_of(" \t") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const std::string& stage : split_pipeline(line)) {
    if (stage.find('|') != std::string::npos) std::abort();
    const Redirected redirected = cut_redirections(stage);
    if (redirected.command.size() > stage.size()) std::abort();
    for (const auto& name : {redirected.input, redirected.output}) {
      if (name && (has_blank(*name) || name->find_first_of("<>") != std::string::npos)) std::abort();
    }
    const CommandWord command = split_command_word(redirected.command);
    if (has_blank(command.word)) std::abort();
    const BuiltinWord builtin = builtin_word(command.word);
    if (builtin.prefix_length > command.word.size()) std::abort();
    char drive = 0;
    (void)is_drive_change(redirected.command, drive);
    for (const std::string& argument : split_arguments(command.tail)) {
      if (argument.empty() || has_blank(argument)) std::abort();
    }
    const std::string trimmed = trim_blanks(command.tail);
    if (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.back() == ' ')) std::abort();
  }
  return 0;
}
