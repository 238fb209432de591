#include "dos/shell/command_interpreter.h"

#include <unistd.h>

#include <optional>

#include "common/dos_error.h"
#include "dos/programs/adapters.h"
#include "dos/programs/installed_programs.h"
#include "dos/programs/stream_files.h"
#include "dos/shell/batch_file.h"
#include "dos/shell/builtin_commands.h"
#include "dos/shell/command_context.h"
#include "dos/shell/command_line.h"
#include "dos/shell/directory_commands.h"
#include "dos/fs/host_entry.h"
#include "dos/shell/program_search.h"
#include "dos/shell/program_start.h"
#include "dos/shell/stdout_console.h"
#include "dos/shell/text_commands.h"

namespace dromlex {

// The batch file being run: where it is, and what its last line asked for.
struct CommandInterpreter::RunningBatch {
  BatchFile file;
  std::vector<std::string> params;  // %0 to %9
  std::size_t next = 0;
  std::optional<std::string> goto_label;
  // Set when a line started another batch file, which replaces this one.
  std::optional<std::pair<ProgramLocation, std::vector<std::string>>> replacement;
};

namespace {

constexpr const char* kBadCommand = "Bad command or file name";

void write_line(Console& console, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  console.write(line);
}

constexpr const char* kFileCreationError = "File creation error";

// Opens the file a ">" or ">>" names, not yet emptied (RedirectedFile does
// that); -1 when it cannot be created.
int open_output(FileSystem& fs, const std::string& name, bool append) {
  try {
    if (!name.empty()) return open_output_stream(fs.path_to_write(name), append, false);
  } catch (const DosError&) {
  }
  return -1;
}

// The redirection file of a built-in command, through the file seam (so
// that a file of one step may stay in memory); nullptr when it cannot be
// created.
std::unique_ptr<FileWriter> open_output_writer(FileSystem& files, const std::string& name, bool append) {
  try {
    if (!name.empty()) return append ? files.open_for_appending(name) : files.open_for_writing(name);
  } catch (const DosError&) {
  }
  return nullptr;
}

// Whether `command` runs in the interpreter itself, writing its output
// only through CommandOutput::write: a drive change, ECHO, REM or a
// built-in file command (not IF, which may start a program).
bool runs_in_interpreter(std::string_view command) {
  char drive = 0;
  if (is_drive_change(command, drive)) return true;
  CommandWord word = split_command_word(command);
  if (word.word.empty()) return true;
  BuiltinWord builtin = builtin_word(word.word);
  return find_file_command(builtin.name) || builtin.name == "ECHO" || builtin.name == "REM";
}

// Opens the file a "<" names; -1 (after the message) when it is not there.
int open_input(FileSystem& fs, Console& console, const std::string& name) {
  try {
    if (!name.empty()) {
      int fd = open_input_stream(fs.path_to_read(name));
      if (fd >= 0) return fd;
    }
  } catch (const DosError&) {
  }
  write_line(console, kFileNotFound);
  return -1;
}

// The current drive and the current directory of every drive, put back
// after an in-process program so that it has the effect of a child process.
class SavedDirectories {
 public:
  explicit SavedDirectories(FileSystem& fs) : fs_(fs), drive_(fs.current_drive()) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (fs.has_drive(letter)) directories_.push_back(fs.current_directory_on(letter));
    }
  }
  ~SavedDirectories() {
    for (const std::string& dir : directories_) {
      try {
        fs_.change_directory(dir);
      } catch (const DosError&) {
        // The program removed it; the drive keeps what it has.
      }
    }
    fs_.set_current_drive(drive_);
  }

 private:
  FileSystem& fs_;
  char drive_;
  std::vector<std::string> directories_;
};

}  // namespace

ShellSettings ShellSettings::of(std::string program_dir, const char* path, const char* dos_version,
                                const char* temp_dir) {
  return ShellSettings{std::move(program_dir), path ? path : "", listing_style_for(dos_version),
                       temp_dir && *temp_dir ? temp_dir : "/tmp"};
}

CommandInterpreter::CommandInterpreter(FileSystem& fs, Console& console, ShellSettings settings)
    : fs_(fs),
      console_(&console),
      settings_(std::move(settings)),
      search_{settings_.program_dir, settings_.host_path, {}} {}

void CommandInterpreter::register_in_process(const std::string& name, const std::string& host_path,
                                             InProcessProgram program) {
  in_process_[name] = Registered{canonical_host_path(host_path), std::move(program)};
  search_.own_programs.insert(name);
}

bool CommandInterpreter::run_command(std::string_view line) {
  if (trim_blanks(line).empty()) {
    run_interactive();
    return true;
  }
  failure_.clear();
  CommandInput input = default_input();
  CommandOutput output = CommandOutput::to_console(*console_);
  return run_line(line, input, output);
}

bool CommandInterpreter::refuse(const std::string& message) {
  write_line(*console_, message);
  failure_ = message;
  return false;
}

CommandInput CommandInterpreter::default_input() const {
  return console_->programs_use_terminal() ? CommandInput::terminal() : CommandInput::none();
}

std::string CommandInterpreter::prompt() const { return fs_.current_directory() + ">"; }

void CommandInterpreter::run_interactive() {
  exit_requested_ = false;
  if (!console_->programs_use_terminal()) {
    read_lines_until_exit();
  } else {
    // Put back even when a line throws.
    struct TerminalSession {
      Console*& console;
      Console* screen;
      StdoutConsole terminal;
      explicit TerminalSession(Console*& current) : console(current), screen(current) {
        screen->hand_terminal_to_program();
        console = &terminal;
      }
      ~TerminalSession() {
        console = screen;
        screen->take_terminal_back();
      }
    } session(console_);
    read_lines_until_exit();
  }
  exit_requested_ = false;
}

void CommandInterpreter::read_lines_until_exit() {
  CommandInput terminal = CommandInput::terminal();
  CommandOutput output = CommandOutput::to_console(*console_);
  while (!exit_requested_) {
    console_->write(echo_on_ ? "\r\n" + prompt() : "");
    std::optional<std::string> line = terminal.read_line();
    if (!line) break;
    CommandInput input = default_input();
    run_line(*line, input, output);
  }
}

bool CommandInterpreter::run_line(std::string_view line, CommandInput& input, CommandOutput& output) {
  std::vector<std::string> stages = split_pipeline(line);
  if (stages.size() == 1) return run_stage(stages[0], input, output);
  // Each stage writes a temporary file that the next one reads from its start.
  std::optional<OwnedFd> previous;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    CommandInput stage_input = previous ? CommandInput::from_fd(previous->get()) : input;
    std::optional<OwnedFd> next;
    if (i + 1 < stages.size()) {
      int fd = open_pipe_file(settings_.temp_dir);
      if (fd >= 0) next = OwnedFd(fd);
      if (!next) return refuse("Intermediate file error during pipe");
    }
    CommandOutput stage_output = next ? CommandOutput::to_fd(next->get()) : output;
    if (!run_stage(stages[i], stage_input, stage_output)) return false;
    if (next) lseek(next->get(), 0, SEEK_SET);
    previous = std::move(next);
  }
  return true;
}

bool CommandInterpreter::run_stage(std::string_view stage, CommandInput& input, CommandOutput& output) {
  Redirected redirected = cut_redirections(stage);
  OwnedFd in_file, out_file;
  std::optional<RedirectedFile> redirected_file;
  std::unique_ptr<FileWriter> out_writer;
  CommandInput stage_input = input;
  CommandOutput stage_output = output;
  if (redirected.output && runs_in_interpreter(redirected.command)) {
    out_writer = open_output_writer(fs_, *redirected.output, redirected.append);
    if (!out_writer) return refuse(kFileCreationError);
    stage_output = CommandOutput::to_writer(*out_writer);
  } else if (redirected.output) {
    out_file = OwnedFd(open_output(fs_, *redirected.output, redirected.append));
    if (out_file.get() < 0) return refuse(kFileCreationError);
    redirected_file.emplace(out_file.get(), redirected.append);
    stage_output = CommandOutput::to_file(*redirected_file);
  }
  if (redirected.input) {
    in_file = OwnedFd(open_input(fs_, *console_, *redirected.input));
    if (in_file.get() < 0) return true;
    stage_input = CommandInput::from_fd(in_file.get());
  }
  try {
    bool result = run_statement(redirected.command, stage_input, stage_output);
    if (out_writer) out_writer->close();
    if (redirected_file) redirected_file->finish();
    return result;
  } catch (const DosError& failure) {
    if (redirected_file) redirected_file->finish();
    write_line(*console_, failure.what());
    return true;
  }
}

bool CommandInterpreter::run_statement(std::string_view command, CommandInput& input,
                                       CommandOutput& output) {
  char drive = 0;
  CommandContext context{fs_, input, output, *console_, settings_.listing_style};
  if (is_drive_change(command, drive)) {
    run_drive_change(context, drive);
    return true;
  }
  CommandWord word = split_command_word(command);
  if (word.word.empty()) return true;
  BuiltinWord builtin = builtin_word(word.word);
  std::string tail = word.word.substr(builtin.prefix_length) + word.tail;
  if (FileCommand run = find_file_command(builtin.name)) {
    run(context, split_arguments(tail));
    return true;
  }
  bool handled = false;
  bool result = run_shell_command(builtin.name, tail, input, output, handled);
  if (handled) return result;
  return run_outside(word.word, word.tail, input, output);
}

// ECHO, REM, EXIT, GOTO and IF: the commands that act on the interpreter.
bool CommandInterpreter::run_shell_command(const std::string& name, std::string_view tail,
                                           CommandInput& input, CommandOutput& output,
                                           bool& handled) {
  handled = true;
  if (name == "REM") return true;
  if (name == "ECHO") {
    if (echo_reports_state(tail)) {
      output.write(echo_state_line(echo_on_));
    } else if (std::optional<bool> on = echo_switch(tail)) {
      echo_on_ = *on;
    } else {
      output.write(echo_line(tail));
    }
    return true;
  }
  if (name == "EXIT") {
    exit_requested_ = true;
    return true;
  }
  if (name == "GOTO") {
    if (batch_) batch_->goto_label = label_name(tail);
    return true;
  }
  if (name == "IF") {
    std::optional<ErrorlevelTest> test = read_errorlevel_test(tail);
    if (!test) {
      write_line(*console_, "Syntax error");
      return true;
    }
    return test->holds(errorlevel_) ? run_statement(test->command, input, output) : true;
  }
  handled = false;
  return true;
}

bool CommandInterpreter::run_outside(const std::string& word, std::string_view tail,
                                     CommandInput& input, CommandOutput& output) {
  std::optional<ProgramLocation> found = find_program(fs_, word, search_, &installed_programs_);
  if (!found) {
    write_line(*console_, kBadCommand);
    return true;
  }
  std::vector<std::string> args = split_arguments(tail);
  if (found->kind == ProgramLocation::Kind::batch) {
    args.insert(args.begin(), word);
    return run_batch(*found, std::move(args), input, output);
  }
  if (found->kind == ProgramLocation::Kind::adapter ||
      !in_process_program(found->name, found->host_path)) {
    // A host program is about to start: it sees the disk as DOS would have
    // left it. A held file the disk refuses stays held (DOS would not have
    // had it either).
    try {
      fs_.flush_for_host_program();
    } catch (const DosError&) {
    }
  }
  if (found->kind == ProgramLocation::Kind::adapter) {
    AdapterCall call{args, fs_, found->named_dir, ""};
    call.scan_engine = scan_engine_;
    AdapterResult result = run_adapter(found->name, call);
    output.write_program_text(call.output);
    if (!result.started) {
      failure_ = "EXEC failure";  // the adapter said why
      return false;
    }
    errorlevel_ = result.exit_code;
    return true;
  }
  if (const InProcessProgram* program = in_process_program(found->name, found->host_path)) {
    args.insert(args.begin(), word);
    errorlevel_ = run_in_process(*program, std::move(args), input, output);
    return true;
  }
  ProgramRun run = start_host_program(found->host_path, args, fs_.host_current_directory(), input,
                                      output, *console_);
  if (!run.started) return refuse("EXEC failure");
  errorlevel_ = run.exit_code;
  return true;
}

const InProcessProgram* CommandInterpreter::in_process_program(const std::string& name,
                                                               const std::string& host_path) const {
  auto registered = in_process_.find(name);
  if (registered == in_process_.end()) return nullptr;
  // The search names our own program by the same path it was registered
  // under; only another spelling needs resolving.
  if (registered->second.host_path != host_path &&
      registered->second.host_path != canonical_host_path(host_path)) {
    return nullptr;
  }
  return &registered->second.program;
}

int CommandInterpreter::run_in_process(const InProcessProgram& program, std::vector<std::string> args,
                                       CommandInput& input, CommandOutput& output) {
  // The terminal cannot be read up to its end; such a program gets no input.
  InProcessCall call{std::move(args), fs_, input.is_terminal() ? "" : input.read_all(), "", ""};
  int exit_code;
  {
    SavedDirectories saved(fs_);
    exit_code = program(call);
  }
  // As under DOS, ">" carries standard output only: messages go to the
  // screen. A program that failed without output leaves the file it was
  // redirected to as it was, so a listing that could not be made does not
  // empty the old one.
  if (!call.error_output.empty()) CommandOutput::to_console(*console_).write_program_text(call.error_output);
  if (exit_code == 0 || !call.output.empty()) {
    output.write_program_text(call.output);
  } else {
    output.leave_file_as_it_was();
  }
  return exit_code;
}

std::optional<std::string> CommandInterpreter::batch_text(const ProgramLocation& found) {
  if (!found.host_path.empty()) return read_host_text(found.host_path);
  try {
    return fs_.open_for_reading(found.dos_path)->read_rest();
  } catch (const DosError&) {
    return std::nullopt;
  }
}

bool CommandInterpreter::run_batch(const ProgramLocation& found, std::vector<std::string> params,
                                   CommandInput& input, CommandOutput& output) {
  if (batch_) {
    // Started from a batch file without CALL: it takes that one's place
    // once the current line is done.
    batch_->replacement.emplace(found, std::move(params));
    return true;
  }
  std::optional<std::string> text = batch_text(found);
  if (!text) {
    write_line(*console_, "Batch file missing");
    return true;
  }
  RunningBatch batch{BatchFile(*text), std::move(params), 0, std::nullopt, std::nullopt};
  bool saved_echo = echo_on_;
  echo_on_ = true;
  batch_ = &batch;
  bool result = true;
  while (batch.next < batch.file.size() && !exit_requested_) {
    BatchLine line = read_batch_line(batch.file.line(batch.next++));
    if (line.label || line.command.empty()) continue;
    std::string command = substitute_parameters(line.command, batch.params);
    if (echo_on_ && !line.silent) output.write(prompt() + command + "\r\n");
    if (!run_line(command, input, output)) result = false;
    if (batch.goto_label) {
      std::optional<std::size_t> target = batch.file.line_after_label(*batch.goto_label);
      batch.goto_label.reset();
      if (!target) {
        write_line(*console_, "Label not found");
        break;
      }
      batch.next = *target;
    }
    if (batch.replacement) {
      std::optional<std::string> next = batch_text(batch.replacement->first);
      if (!next) {
        write_line(*console_, "Batch file missing");
        break;
      }
      batch.file = BatchFile(*next);
      batch.params = std::move(batch.replacement->second);
      batch.replacement.reset();
      batch.next = 0;
    }
  }
  batch_ = nullptr;
  echo_on_ = saved_echo;
  return result;
}

}  // namespace dromlex
