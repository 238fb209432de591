// dromcfg from screen to screen, as a sysop goes through it over two runs:
// what one run leaves in the work files is what the next one finds.
#include "config_tool/dromcfg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config_tool/area_testing.h"
#include "config_tool/config_file.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

const Key kEnterKey = Key::character(kEnter);
const Key kDown = Key::of(SpecialKey::cursor_down);

const std::string kOldList = crlf({"OLD1", "1", "D:\\OLD1", "OLD2", "2", "D:\\OLD2"});
const std::string kNewEntry = crlf({"NEW", "3", "D:\\NEW"});

// From the main menu: F2, F9, the entry NEW typed and confirmed, F1 with
// the form empty again.
void add_new_area(ScriptedKeyboard& keyboard) {
  keyboard.press(Key::function(2)).press(Key::function(9));
  keyboard.press(kEnterKey).type("new").press(kEnterKey).press(kDown);
  keyboard.press(kEnterKey).type("3").press(kEnterKey).press(kDown);  // past the uploader ("N")
  keyboard.press(kEnterKey).type("d:\\new").press(kEnterKey).type("y");
  keyboard.press(Key::function(1));
}

// Another run of dromcfg on the same board, with its own keys.
struct NextRun {
  explicit NextRun(TestTool& first) : keyboard(first.screen), tool(first.fs, first.shell, first.screen, keyboard) {}
  WatchingKeyboard keyboard;
  Tool tool;
};

// A run ended from outside while the form was open (the keyboard input
// ended, as it does on a hang-up), or killed outright with its copy of the
// area list left in AREACFG.CFG: the next run's new area is added once and
// the old list stays as it was.
TEST(Dromcfg, ARunEndedInTheFormLeavesNoListToBeAddedTwice) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "the keyboard input ended");
    TestTool t;
    t.dir.write("DROMLEX.CFG", settings_part("N") + kOldList);
    if (killed) {
      t.dir.write("AREACFG.CFG", kOldList);
      t.dir.write("TICTEST.CFG", std::string(21 * 128, 'x'));
    } else {
      t.keyboard.press(Key::function(1)).press(kDown).press(kEnterKey).type("delete");
      EXPECT_THROW(run_dromcfg(t.tool), std::runtime_error);
      EXPECT_FALSE(std::filesystem::exists(t.dir.file("TICTEST.CFG")));
      EXPECT_FALSE(std::filesystem::exists(t.dir.file("AREACFG.CFG")));
    }
    NextRun next(t);
    add_new_area(next.keyboard);
    next.keyboard.press(Key::function(4));
    EXPECT_EQ(run_dromcfg(next.tool), 0);
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + kOldList + kNewEntry);
  }
}

// An add that a dromlex run holding the board stops can be left with its
// entries waiting in AREACFG.CFG; the settings form opened meanwhile keeps
// them, and the next save, removal or add takes them into DROMLEX.CFG.
TEST(Dromcfg, EntriesThatWaitForABusyBoardAreNeverDropped) {
  struct Case {
    const char* what;
    void (*next_keys)(ScriptedKeyboard&);
  };
  for (const Case& c : {
           Case{"saved with the settings", [](ScriptedKeyboard& k) { k.press(Key::function(1)).press(Key::function(2)); }},
           Case{"kept by the remove dialogue", [](ScriptedKeyboard& k) { k.press(Key::function(2)).press(Key::function(10)).type("nnn"); }},
           Case{"added with the next add", [](ScriptedKeyboard& k) { k.press(Key::function(2)).press(Key::function(9)).press(Key::function(1)); }},
       }) {
    SCOPED_TRACE(c.what);
    TestTool t;
    t.dir.write("DROMLEX.CFG", settings_part("N") + kOldList);
    FakeLock busy(true);
    t.tool.board_lock = &busy;
    add_new_area(t.keyboard);
    t.keyboard.type("y");                                    // try again: still busy
    t.keyboard.type("n");                                    // keep them for later
    t.keyboard.press(Key::function(1)).press(Key::function(4));  // the form, left unsaved
    EXPECT_EQ(run_dromcfg(t.tool), 0);
    EXPECT_TRUE(t.keyboard.used_up());
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + kOldList);
    EXPECT_EQ(t.dir.read("AREACFG.CFG"), kNewEntry);
    const Screen& asked = t.keyboard.shots().at(t.keyboard.shots().size() - 3);
    EXPECT_EQ(asked.text(22, 1, 49), kBoardBusy);
    EXPECT_EQ(asked.text(12, 10, 68), "Try again now (Y), or keep the entries in AREACFG.CFG for later (N)?");

    NextRun next(t);
    c.next_keys(next.keyboard);
    next.keyboard.press(Key::function(4));
    EXPECT_EQ(run_dromcfg(next.tool), 0);
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + kOldList + kNewEntry);
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("AREACFG.CFG")));
  }
}

}  // namespace
}  // namespace dromlex
