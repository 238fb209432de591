#include "config_tool/area_adding.h"

#include <array>
#include <optional>
#include <string>

#include "common/dos_error.h"
#include "common/settings.h"
#include "common/text_case.h"
#include "config_tool/area_editor.h"
#include "config_tool/area_list_file.h"
#include "config_tool/field_entry.h"

namespace dromlex {
namespace {

constexpr int kHelpColour = 7;       // light grey
constexpr int kLabelColour = 11;     // light cyan
constexpr int kCurrentColour = 13;   // light magenta: the current field's label
constexpr int kValueColour = 14;     // yellow
constexpr int kQuestionColour = 12;  // light red
constexpr int kFailureRow = 22;      // what a failed write says, why an entry was not taken

// dromlex compares at most this many characters of a TIC's area tag.
constexpr std::size_t kTagLimit = 15;

enum class Field { tag, ra_number, uploader, directory };

struct FieldLayout {
  int row;
  const char* label;  // at column 1; the value follows it directly
  std::string AreaEntry::*value;
  bool upper_cased;
  // Light grey lines below the label, from row + 1: the first one from
  // column 3, the others from column 2.
  const char* help[4];
};

constexpr std::array<FieldLayout, 4> kFields{{
    {1,
     "Area Tag Name: ",
     &AreaEntry::area_tag,
     true,
     {"Enter the AREA_TAG_NAME here as it's seen in the .TIC file.  The information",
      "you need to enter here can be found in the `Area' line of the .TIC.  Be sure",
      "not to leave any blanks between words.  Use `_' instead.", nullptr}},
    {7,
     "RA File DataBase Number: ",
     &AreaEntry::ra_area_number,
     false,
     {"Enter the number here that corresponds to this file area in your RA file",
      "database.  If this is an area you wish Dromlex to move/copy files to, but",
      "you don't want these files uploaded to your file database, then leave this",
      "line blank."}},
    {14,
     "Uploaded By: ",
     &AreaEntry::uploader,
     false,
     {"Who uploaded files to this area?  Only available if you answered `Y' earlier",
      "to the Uploaded By question in the main configuration section. Use no blanks",
      "between words.  Use `_' instead.", nullptr}},
    {19,
     "This File Area's Directory: ",
     &AreaEntry::area_dir,
     true,
     {"This is the FULL Drive:\\Directory Dromlex should move/copy files to for this",
      "area.", nullptr, nullptr}},
}};

const FieldLayout& layout(Field field) { return kFields[static_cast<std::size_t>(field)]; }
int value_column(const FieldLayout& field) { return static_cast<int>(std::char_traits<char>::length(field.label)) + 1; }

class AddForm {
 public:
  explicit AddForm(Tool& tool) : tool_(tool), screen_(tool.screen) {}
  ToolNext run();

 private:
  void draw();
  void make_current(Field field);
  // The entry of the current field; false when the typed value was refused.
  bool edit_current();
  void print_value(const FieldLayout& field);
  // Cursor down from the RA number, cursor up from the directory: the
  // uploader field, or past it when DROMLEX.CFG stores no uploader. Nothing
  // when DROMLEX.CFG cannot be read.
  std::optional<Field> uploader_step(Field past_it);
  // The confirmation question; a screen to go to, or nothing to go on
  // with the form.
  std::optional<ToolNext> confirm();
  // The collected entries appended to DROMLEX.CFG; a screen to go to, or
  // nothing when the write failed and the form is shown again, saying why.
  std::optional<ToolNext> finish_adding();
  // After a failed finish: Y tries again (true), N leaves the entries
  // waiting in AREACFG.CFG (false); other keys are ignored.
  bool try_again();
  void show_failure(const DosError& failure);
  // Why an entry was not taken, on row 22 until the next entry ends.
  void show_reason(const char* reason);
  void clear_failure_row();

  Tool& tool_;
  Screen& screen_;
  Field current_ = Field::tag;
  bool last_read_with_uploader_ = true;
  bool reason_shown_ = false;  // row 22 says why an entry was not taken
};

void AddForm::draw() {
  screen_.set_colour(kLabelColour, 0);
  screen_.clear();
  for (const FieldLayout& field : kFields) {
    screen_.set_colour(kLabelColour, 0);
    screen_.locate(field.row, 1);
    screen_.print(field.label);
    screen_.set_colour(kValueColour, 0);
    screen_.print(tool_.area_values.*field.value);
    screen_.set_colour(kHelpColour, 0);
    for (int n = 0; n < 4 && field.help[n]; ++n) {
      screen_.locate(field.row + 1 + n, n == 0 ? 3 : 2);
      screen_.print(field.help[n]);
    }
  }
  screen_.set_colour(kValueColour, 0);
  screen_.locate(23, 1);
  screen_.print("Cursor Up or Down               Enter to Edit                   F1 to Quit");
  reason_shown_ = false;
  current_ = Field::tag;
  make_current(Field::tag);
}

void AddForm::make_current(Field field) {
  screen_.set_colour(kLabelColour, 0);
  screen_.locate(layout(current_).row, 1);
  screen_.print(layout(current_).label);
  current_ = field;
  screen_.set_colour(kCurrentColour, 0);
  screen_.locate(layout(field).row, 1);
  screen_.print(layout(field).label);
}

void AddForm::print_value(const FieldLayout& field) {
  const int col = value_column(field);
  screen_.set_colour(kValueColour, 0);
  screen_.locate(field.row, col);
  screen_.print(std::string(Screen::kCols + 1 - col, ' '));
  screen_.locate(field.row, col);
  screen_.print(tool_.area_values.*field.value);
}

bool AddForm::edit_current() {
  const FieldLayout& field = layout(current_);
  const int col = value_column(field);
  screen_.set_colour(kValueColour, 0);
  screen_.locate(field.row, col);
  screen_.print(std::string(Screen::kCols + 1 - col, ' '));
  screen_.locate(field.row, col);
  // The typed line stays on the field's row.
  std::size_t room = static_cast<std::size_t>(Screen::kCols + 1 - col);
  FieldEntry entry = enter_field(screen_, tool_.keyboard, current_ == Field::tag ? kTagLimit : room);
  if (reason_shown_) clear_failure_row();
  if (const char* reason = reason_not_storable(entry)) {
    screen_.beep();
    print_value(field);
    show_reason(reason);
    return false;
  }
  std::string typed = std::move(entry.text);
  if (field.upper_cased) typed = to_upper_ascii(typed);
  tool_.area_values.*field.value = typed;
  if (field.upper_cased) print_value(field);
  return true;
}

std::optional<Field> AddForm::uploader_step(Field past_it) {
  try {
    last_read_with_uploader_ = config_entries_have_uploader(tool_.fs);
  } catch (const DosError&) {
    return std::nullopt;
  }
  return last_read_with_uploader_ ? Field::uploader : past_it;
}

void AddForm::show_failure(const DosError& failure) {
  screen_.set_colour(kQuestionColour, 0);
  screen_.locate(kFailureRow, 1);
  screen_.print(failure.what());
  screen_.beep();
}

void AddForm::show_reason(const char* reason) {
  screen_.set_colour(kQuestionColour, 0);
  screen_.locate(kFailureRow, 1);
  screen_.print(reason);
  reason_shown_ = true;
}

void AddForm::clear_failure_row() {
  screen_.set_colour(kQuestionColour, 0);
  screen_.locate(kFailureRow, 1);
  screen_.print(std::string(Screen::kCols, ' '));
  reason_shown_ = false;
}

std::optional<ToolNext> AddForm::confirm() {
  for (;;) {
    bool with_uploader = false;
    try {
      with_uploader = config_entries_have_uploader(tool_.fs);
    } catch (const DosError&) {
      return ask_for_config_first(tool_);
    }
    try {
      ensure_area_work_file(tool_.fs);
    } catch (const DosError& failure) {
      draw();
      show_failure(failure);
      return std::nullopt;
    }
    screen_.set_colour(kQuestionColour, 0);
    screen_.locate(12, 24);
    screen_.print("Are these entries correct (Y/N)?");
    const char answer = yes_no_answer(tool_.keyboard.wait());
    if (answer == 'Y') {
      try {
        add_to_area_work_file(tool_.fs, tool_.area_values, with_uploader);
      } catch (const DosError& failure) {
        draw();
        show_failure(failure);
        return std::nullopt;
      }
      tool_.area_values = AreaEntry{};
      draw();
      return std::nullopt;
    }
    if (answer == 'N') {
      draw();
      return std::nullopt;
    }
    if (tool_.area_values.area_tag.empty()) return finish_adding();
  }
}

std::optional<ToolNext> AddForm::finish_adding() {
  AddingResult result;
  for (;;) {
    try {
      result = append_area_work_file(tool_.fs, tool_.board_lock);
      break;
    } catch (const DosError& failure) {
      draw();
      show_failure(failure);
      if (!try_again()) return ToolNext::menu;  // the entries wait in AREACFG.CFG
    }
  }
  switch (result) {
    case AddingResult::appended:
      break;
    case AddingResult::no_work_file:
      tool_.notices.nothing_to_remove = true;
      break;
    case AddingResult::no_settings_part:
      return ask_for_config_first(tool_);
  }
  return ToolNext::menu;
}

bool AddForm::try_again() {
  screen_.set_colour(kQuestionColour, 0);
  screen_.locate(12, 10);
  screen_.print("Try again now (Y), or keep the entries in AREACFG.CFG for later (N)?");
  char answer = 0;
  while (answer == 0) answer = yes_no_answer(tool_.keyboard.wait());
  draw();
  return answer == 'Y';
}

ToolNext AddForm::run() {
  draw();
  for (;;) {
    Key key = tool_.keyboard.wait();
    std::optional<Field> next;
    if (key.is(SpecialKey::f1)) {
      std::optional<ToolNext> leave = tool_.area_values.area_tag.empty() ? finish_adding() : confirm();
      if (leave) return *leave;
      continue;
    }
    if (key.is(kEnter)) {
      if (edit_current() && current_ == Field::directory) {
        if (auto leave = confirm()) return *leave;
      }
      continue;
    }
    const bool up = key.is(SpecialKey::cursor_up);
    const bool down = key.is(SpecialKey::cursor_down);
    switch (current_) {
      case Field::tag:
        if (down) next = Field::ra_number;
        break;
      case Field::ra_number:
        if (up) next = Field::tag;
        if (down) {
          next = uploader_step(Field::directory);
          if (!next) return ask_for_config_first(tool_);
        }
        break;
      case Field::uploader:
        if (up) next = Field::ra_number;
        if (down) next = Field::directory;
        break;
      case Field::directory:
        if (up) {
          next = last_read_with_uploader_ ? uploader_step(Field::ra_number) : Field::ra_number;
          if (!next) return ask_for_config_first(tool_);
        }
        break;
    }
    if (next) make_current(*next);
  }
}

}  // namespace

ToolNext add_areas(Tool& tool) { return AddForm(tool).run(); }

}  // namespace dromlex
