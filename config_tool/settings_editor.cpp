#include "config_tool/settings_editor.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "common/text_case.h"
#include "common/text_reader.h"
#include "config_tool/area_editor.h"
#include "config_tool/area_list_file.h"
#include "config_tool/config_file.h"
#include "config_tool/field_entry.h"
#include "config_tool/field_rules.h"
#include "config_tool/help_pages.h"
#include "config_tool/settings_form.h"

namespace dromlex {
namespace {

constexpr int kMessageRow = 22;
constexpr int kUploaderLine = 5;

constexpr int kMessageColour = 12;  // light red
constexpr int kValueColour = 14;    // yellow
constexpr const char* kLfAloneMessage = "DROMLEX.CFG has lines ending in LF alone; they must end in CR LF";
constexpr const char* kMisplacedMessage =
    "DROMLEX.CFG has no --- line where its settings end; saving would lose lines";

// Runs `step`; a DosError from it comes out prefixed with `file`.
template <typename Step>
void naming_the_file(const char* file, Step step) {
  try {
    step();
  } catch (const DosError& failure) {
    throw DosError(std::string(file) + ": " + failure.what());
  }
}

std::vector<int> all_lines() {
  std::vector<int> lines(kSettingCount);
  std::iota(lines.begin(), lines.end(), 1);
  return lines;
}

// AREACFG.CFG holding `items`; removed when there are none.
void write_work_file(FileSystem& fs, const TextLines& items) {
  if (items.empty()) {
    delete_if_present(fs, kAreaWorkFileName);
  } else {
    replace_text_file(fs, kAreaWorkFileName, items);
  }
}

std::string areas_losing_uploader(std::size_t count) {
  return count == 1 ? "1 area loses its uploader" : std::to_string(count) + " areas lose their uploader";
}

}  // namespace

ToolNext SettingsEditor::run() {
  try {
    load();
  } catch (const DosError& failure) {
    return explain_load_failure(failure);
  }
  try {
    return browse();
  } catch (...) {
    discard_work_files();
    throw;
  }
}

ToolNext SettingsEditor::browse() {
  draw();
  if (!unsaveable_.empty()) show_message(unsaveable_);
  Screen& screen = tool_.screen;
  for (;;) {
    Key key = tool_.keyboard.wait();
    if (key.is(SpecialKey::f1)) {
      show_help(tool_, current_);
      draw();
    } else if (key.is(SpecialKey::f3)) {
      show_help_on_help(tool_);
      draw();
    } else if (key.is(SpecialKey::f2)) {
      if (!unsaveable_.empty()) {
        show_message(unsaveable_);
      } else if (std::optional<int> incomplete = first_incomplete_line(values_)) {
        report_incomplete(screen, *incomplete);
        reason_shown_ = false;
        current_ = *incomplete;
        show_label(screen, current_, true);
      } else if (save()) {
        return ToolNext::menu;
      }
    } else if (key.is(SpecialKey::f4)) {
      return quit_without_saving();
    } else if (key.is(SpecialKey::cursor_down)) {
      make_current(next_line(values_, current_));
    } else if (key.is(SpecialKey::cursor_up)) {
      make_current(previous_line(values_, current_));
    } else if (key.is(kEnter)) {
      edit_current_line();
    } else if (current_ == 15 || current_ == 18) {
      screen.beep();
    }
  }
}

void SettingsEditor::load() {
  tool_.screen.clear();
  const bool scratch_existed = tool_.fs.status(kScratchFileName).kind != EntryKind::missing;
  try {
    load_files();
  } catch (const DosError&) {
    // The form does not open: a scratch file made for it would only be
    // left behind.
    scratch_.reset();
    if (!scratch_existed) {
      try {
        delete_if_present(tool_.fs, kScratchFileName);
      } catch (const DosError&) {
        // The failure that stops the form is the one to report.
      }
    }
    throw;
  }
}

void SettingsEditor::load_files() {
  naming_the_file(kScratchFileName, [&] {
    scratch_ = RecordFile::open(tool_.fs, kScratchFileName);
    values_ = Settings{};
    write_records(all_lines());
  });
  std::optional<TextReader> cfg;
  try {
    cfg.emplace(TextReader::open(tool_.fs, kConfigFileName));
  } catch (const DosError& failure) {
    // Absent, the form starts empty; a file that is there but cannot be
    // read must not be replaced by one.
    if (std::string_view(failure.what()) == kFileNotFound) return;
    throw DosError(std::string(kConfigFileName) + ": " + failure.what());
  }
  const bool lf_alone = lines_end_in_lf_alone(cfg->text());
  SettingsPart part = read_settings_part(*cfg);
  values_ = part.values;
  loaded_uploaded_by_ = values_.uploaded_by_enabled;
  naming_the_file(kScratchFileName, [&] { write_records(all_lines()); });
  const Separator separator = read_separator(*cfg, part);
  if (lf_alone) {
    unsaveable_ = kLfAloneMessage;
  } else if (separator == Separator::misplaced) {
    unsaveable_ = kMisplacedMessage;
  }
  if (separator == Separator::found && unsaveable_.empty()) {
    naming_the_file(kAreaWorkFileName, [&] { load_area_list(*cfg, entries_have_uploader(part.values)); });
  }
}

void SettingsEditor::load_area_list(TextReader& cfg, bool with_uploader) {
  TextLines items = read_remaining_items(cfg);
  waiting_ = new_entries(read_area_work_file(tool_.fs), group_entries(items, with_uploader), with_uploader);
  items.insert(items.end(), waiting_.begin(), waiting_.end());
  write_work_file(tool_.fs, items);
  area_list_from_load_ = true;
}

ToolNext SettingsEditor::explain_load_failure(const DosError& failure) {
  const std::string what = failure.what();
  Screen& screen = tool_.screen;
  screen.set_colour(kMessageColour, 0);
  screen.clear();
  screen.locate(10, 5);
  screen.print("The settings cannot be opened: " + what);
  int row = 12;
  if (!what.starts_with(kConfigFileName)) {
    screen.locate(row++, 5);
    screen.print("dromcfg writes TICTEST.CFG and AREACFG.CFG beside DROMLEX.CFG while editing.");
  }
  screen.locate(row, 5);
  screen.print("DROMLEX.CFG is left as it is.");
  screen.set_colour(kValueColour, 0);
  screen.locate(row + 2, 5);
  screen.print("Press any key to return to the main menu.");
  screen.beep();
  tool_.keyboard.wait();
  return ToolNext::menu;
}

void SettingsEditor::draw() {
  draw_settings_form(tool_.screen, values_);
  reason_shown_ = false;
  current_ = 1;
  show_label(tool_.screen, current_, true);
}

void SettingsEditor::make_current(int line) {
  show_label(tool_.screen, current_, false);
  current_ = line;
  show_label(tool_.screen, current_, true);
}

void SettingsEditor::edit_current_line() {
  Screen& screen = tool_.screen;
  const EntryArea& area = entry_area(current_);
  screen.set_colour(kValueColour, 0);
  if (area.blanks > 0) {
    screen.locate(current_, area.column);
    screen.print(std::string(static_cast<std::size_t>(area.blanks), ' '));
  }
  screen.locate(current_, area.column);
  // A value holds what a scratch record holds; a longer one scrolls along
  // the row while it is typed.
  FieldEntry typed = enter_field(screen, tool_.keyboard, RecordFile::kMaxText);
  if (reason_shown_) clear_message_row();
  const std::string entry = area.upper_cased ? to_upper_ascii(typed.text) : typed.text;
  // A line of a few answers refuses a comma as any wrong answer; a line
  // that takes any text says why it does not take this one.
  const char* reason = reason_not_storable(typed);
  if (reason && (typed.foreign_character || takes_any_text(current_))) {
    refuse_entry(screen, current_);
    show_reason(reason);
    return;
  }
  if (current_ == kUploaderLine && !uploader_switch_confirmed(entry)) return;
  const Settings before = values_;
  std::optional<std::vector<int>> changed = accept_entry(screen, values_, current_, entry);
  if (!changed) return;
  // What the echo left beyond the value's own area goes.
  const int echo_end = std::min(area.column + static_cast<int>(typed.text.size()) - 1, Screen::kCols);
  const int beyond = area.column + std::max(area.blanks, 1);
  if (echo_end >= beyond) blank_cells(screen, current_, beyond, echo_end - beyond + 1);
  try {
    write_records(*changed);
  } catch (const DosError&) {
    // The scratch file no longer mirrors the form: the entry is not taken.
    values_ = before;
    draw();
  }
}

bool SettingsEditor::uploader_switch_confirmed(const std::string& entry) {
  if (entry != "N") return true;  // "Y" adds empty uploaders; other entries are refused
  const AreaLines areas = area_lines();
  Settings after = values_;
  after.uploaded_by_enabled = entry;
  const std::size_t dropped = uploaders_dropped(after, areas);
  if (dropped == 0 || uploaders_dropped(values_, areas) != 0) return true;
  Screen& screen = tool_.screen;
  clear_message_row();
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  screen.print("Saved with " + entry + ", " + areas_losing_uploader(dropped) + ". Take " + entry + " (Y/N)? ");
  screen.beep();
  char answer = 0;
  while (answer == 0) answer = yes_no_answer(tool_.keyboard.wait());
  clear_message_row();
  if (answer == 'Y') return true;
  blank_cells(screen, kUploaderLine, entry_area(kUploaderLine).column, 1);
  show_line_value(screen, kUploaderLine, values_.uploaded_by_enabled);
  return false;
}

void SettingsEditor::write_records(const std::vector<int>& lines) {
  std::vector<std::pair<int, std::string>> records;
  for (int line : lines) records.emplace_back(line, setting_value(values_, line));
  scratch_->write(records);
}

AreaLines SettingsEditor::area_lines() const {
  AreaLines areas{{}, area_list_from_load_, loaded_uploaded_by_};
  try {
    areas.items = read_area_work_file(tool_.fs);
  } catch (const DosError&) {
    // Unreadable: the save says so; until then there are no lines to judge.
  }
  return areas;
}

bool SettingsEditor::save() {
  try {
    AreaLines areas{read_area_work_file(tool_.fs), area_list_from_load_, loaded_uploaded_by_};
    write_config_file(tool_.fs, configuration_lines(values_, areas),
                      {kScratchFileName, kAreaWorkFileName}, tool_.board_lock);
  } catch (const DosError& failure) {
    // The old DROMLEX.CFG is as it was; the values stay for another try.
    draw();
    show_message(std::string("DROMLEX.CFG was not saved: ") + failure.what());
    return false;
  }
  scratch_.reset();
  return true;
}

void SettingsEditor::show_message(const std::string& text) {
  clear_message_row();
  Screen& screen = tool_.screen;
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  screen.print(text);
  screen.beep();
}

void SettingsEditor::show_reason(const std::string& text) {
  Screen& screen = tool_.screen;
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  screen.print(text);
  reason_shown_ = true;
}

void SettingsEditor::clear_message_row() {
  Screen& screen = tool_.screen;
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  screen.print(std::string(Screen::kCols, ' '));
  reason_shown_ = false;
}

ToolNext SettingsEditor::quit_without_saving() {
  discard_work_files();
  return ToolNext::end;
}

void SettingsEditor::discard_work_files() noexcept {
  scratch_.reset();
  try {
    delete_if_present(tool_.fs, kScratchFileName);
  } catch (const DosError&) {
    // Reused and emptied by the next load.
  }
  // The copy of DROMLEX.CFG's own area list goes, so that the area list
  // editor never appends it to DROMLEX.CFG a second time; entries that
  // waited to be added stay.
  if (!area_list_from_load_) return;
  try {
    write_work_file(tool_.fs, waiting_);
  } catch (const DosError&) {
    // The copy stays; the area list editor adds no entry twice.
  }
}

}  // namespace dromlex
