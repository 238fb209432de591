#include "config_tool/settings_editor.h"

#include <numeric>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/line_entry.h"
#include "common/text_case.h"
#include "common/text_reader.h"
#include "config_tool/config_file.h"
#include "config_tool/field_rules.h"
#include "config_tool/help_pages.h"
#include "config_tool/settings_form.h"

namespace dromlex {
namespace {

constexpr int kMessageRow = 22;

constexpr int kMessageColour = 12;  // light red
constexpr const char* kLfAloneMessage = "DROMLEX.CFG has lines ending in LF alone; they must end in CR LF";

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

}  // namespace

ToolNext SettingsEditor::run() {
  load();
  draw();
  if (lf_alone_) show_message(kLfAloneMessage);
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
      if (lf_alone_) {
        show_message(kLfAloneMessage);
      } else if (std::optional<int> incomplete = first_incomplete_line(values_)) {
        report_incomplete(screen, *incomplete);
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
    // The program ends on this: a scratch file made for this form would
    // only be left behind.
    scratch_.reset();
    if (!scratch_existed) {
      try {
        delete_if_present(tool_.fs, kScratchFileName);
      } catch (const DosError&) {
        // The failure that ends the program is the one to report.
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
  } catch (const DosError&) {
    return;  // no DROMLEX.CFG: the form starts empty
  }
  lf_alone_ = lines_end_in_lf_alone(cfg->text());
  SettingsPart part = read_settings_part(*cfg);
  values_ = part.values;
  loaded_uploaded_by_ = values_.uploaded_by_enabled;
  naming_the_file(kScratchFileName, [&] { write_records(all_lines()); });
  if (part.complete) naming_the_file(kAreaWorkFileName, [&] { load_area_list(*cfg); });
}

void SettingsEditor::load_area_list(TextReader& cfg) {
  std::string separator;
  try {
    separator = cfg.read_item();
  } catch (const DosError&) {
    return;  // no separator: an AREACFG.CFG of an earlier run stays
  }
  if (!separator.starts_with('-')) return;
  TextLines items = read_remaining_items(cfg);
  if (items.empty()) {
    delete_if_present(tool_.fs, kAreaWorkFileName);
    return;
  }
  replace_text_file(tool_.fs, kAreaWorkFileName, items);
  area_list_from_load_ = true;
}

void SettingsEditor::draw() {
  draw_settings_form(tool_.screen, values_);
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
  screen.set_colour(14, 0);
  if (area.blanks > 0) {
    screen.locate(current_, area.column);
    screen.print(std::string(static_cast<std::size_t>(area.blanks), ' '));
  }
  screen.locate(current_, area.column);
  // The entry stays on its row: typing stops (with a beep) at column 80.
  std::string entry = enter_line(screen, tool_.keyboard,
                                 static_cast<std::size_t>(Screen::kCols + 1 - area.column));
  if (area.upper_cased) entry = to_upper_ascii(entry);
  const Settings before = values_;
  std::optional<std::vector<int>> changed = accept_entry(screen, values_, current_, entry);
  if (!changed) return;
  try {
    write_records(*changed);
  } catch (const DosError&) {
    // The scratch file no longer mirrors the form: the entry is not taken.
    values_ = before;
    draw();
  }
}

void SettingsEditor::write_records(const std::vector<int>& lines) {
  std::vector<std::pair<int, std::string>> records;
  for (int line : lines) records.emplace_back(line, setting_value(values_, line));
  scratch_->write(records);
}

bool SettingsEditor::save() {
  try {
    AreaLines areas{{}, area_list_from_load_, loaded_uploaded_by_};
    try {
      areas.items = read_all_items(tool_.fs, kAreaWorkFileName);
    } catch (const DosError& failure) {
      if (std::string_view(failure.what()) != kFileNotFound) throw;
    }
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
  Screen& screen = tool_.screen;
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  screen.print(text);
  screen.beep();
}

ToolNext SettingsEditor::quit_without_saving() {
  scratch_.reset();
  delete_if_present(tool_.fs, kScratchFileName);
  // The copy of DROMLEX.CFG's own area list goes, so that the area list
  // editor never appends it to DROMLEX.CFG a second time; one left by an
  // earlier add dialogue stays.
  if (area_list_from_load_) delete_if_present(tool_.fs, kAreaWorkFileName);
  return ToolNext::end;
}

}  // namespace dromlex
