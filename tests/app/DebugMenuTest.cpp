// The developer menu: present only with its marker files, its switches and
// the walk through the dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppSession.h"
#include "app/DebugMenu.h"
#include "database/SortKeys.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/menus/Menus.h"

namespace {

// Tests the developer menu through the running application. Marker files must be in the user
// folder before the session starts, so each test calls StartWithMarkers first and reads the menu
// afterwards. The static helpers turn an item's text into its position and that into a command
// number.
class DebugMenuTest : public ::testing::Test {
 protected:
  TempHome home;
  AppSession session{home};

  // Both switches are globals that outlive the session, so a test that stops halfway must not
  // leave them on for the next.
  void TearDown() override {
    gSortOrigEco = false;
    gBreakFailure = false;
  }
  void StartWithMarkers(std::initializer_list<const char*> markers) {
    const std::filesystem::path user = std::filesystem::path(home.Data()) / "Vyxboard";
    std::filesystem::create_directories(user);
    // The marker is the file's name; the file itself stays empty.
    for (const char* name : markers) std::ofstream(user / name) << "";
    session.Start();
  }
  static std::vector<std::string> Items() {
    std::vector<std::string> items;
    MenuRef menu = gBartender->FindMacMenu(kDebugMenu);
    // Menu items count from 1. Without the menu the loop does not run and the list is empty.
    for (int16_t i = 1; menu && i <= CountMenuItems(menu); ++i) {
      Str255 text;
      GetMenuItemText(menu, i, text);
      items.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
    }
    return items;
  }
  // The first item with this text wins, which matters for separators. A missing text fails the
  // test and gives 0, which is no item's position.
  static int16_t Position(const std::string& text) {
    const std::vector<std::string> items = Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == text) return int16_t(i + 1);
    ADD_FAILURE() << text << " is not in the menu";
    return 0;
  }
  // The menu's number goes in the upper 16 bits and the item in the lower, and the whole is
  // negated: item 3 gives -(kDebugMenu * 65536 + 3).
  static int32_t Command(int16_t position) { return -(int32_t(kDebugMenu) << 16 | position); }
  static bool Checked(int16_t position) {
    CharParameter mark = 0;
    GetItemMark(gBartender->FindMacMenu(kDebugMenu), position, &mark);
    return mark != 0;
  }
};

TEST_F(DebugMenuTest, WithoutAMarkerThereIsNoDeveloperMenu) {
  StartWithMarkers({"DebugMenu"});  // without the carriage return it is not the marker
  EXPECT_EQ(gBartender->FindMacMenu(kDebugMenu), nullptr);
  EXPECT_EQ(DebugDoCommand(Command(1)), 0);
}

TEST_F(DebugMenuTest, TheSwitchesToggleAndShowTheirState) {
  StartWithMarkers({"DebugMenu\r"});
  ASSERT_NE(gBartender->FindMacMenu(kDebugMenu), nullptr);
  EXPECT_EQ(Items().front(), "Show stdout");
  // Each switch is chosen twice, so both directions are seen and it ends as it began.
  for (auto [text, flag] : {std::pair{"Sort By Orig ECO", &gSortOrigEco}, std::pair{"Break on Failure", &gBreakFailure}}) {
    const int16_t at = Position(text);
    session.app->DoCommand(Command(at));
    EXPECT_TRUE(*flag) << text;
    EXPECT_TRUE(Checked(at)) << text;
    session.app->DoCommand(Command(at));
    EXPECT_FALSE(*flag) << text;
    EXPECT_FALSE(Checked(at)) << text;
  }
  const int16_t count = int16_t(Items().size());
  // The result tells whether the command was taken: 1 even for a separator, 0 for positions
  // outside the menu and for a positive number, which is not a menu command of this form.
  EXPECT_EQ(DebugDoCommand(Command(Position("-"))), 1) << "a separator does nothing";
  EXPECT_EQ(DebugDoCommand(Command(int16_t(count + 1))), 0);
  EXPECT_EQ(DebugDoCommand(Command(0)), 0);
  EXPECT_EQ(DebugDoCommand(5), 0);
  for (const char* leftOut : {"Copy File", "Process NIC File", "Memory Test", "Convert CM3K"})
    for (const std::string& item : Items()) EXPECT_NE(item, leftOut);
  EXPECT_TRUE(session.Quit());
}

TEST_F(DebugMenuTest, TheDialogWalkListsTheProgramsDialogsAndShowsThem) {
  StartWithMarkers({"DITL Test"});
  const std::vector<std::string> items = Items();
  for (const char* shown : {"DITL 175", "DITL 180", "DITL 500", "DITL 530", "DITL 600", "DITL 700"})
    EXPECT_NE(std::find(items.begin(), items.end(), shown), items.end()) << shown;
  EXPECT_EQ(std::find(items.begin(), items.end(), "DITL 710"), items.end()) << "an item list without a dialog";
  EXPECT_EQ(std::find(items.begin(), items.end(), "Show stdout"), items.end());
  for (const char* dialog : {"DITL 600", "DITL 700"}) {
    // Return is queued before the dialog is asked for, because the command comes back only after
    // the dialog has closed.
    session.host.KeyDown(kVK_Return, '\r');
    session.host.KeyUp(kVK_Return, '\r');
    const size_t windows = gDesktop ? VisibleTitles().size() : 0;
    EXPECT_EQ(DebugDoCommand(Command(Position(dialog))), 1);
    EXPECT_EQ(VisibleTitles().size(), windows) << dialog << " closed again";
  }
  EXPECT_TRUE(session.Quit());
}

}  // namespace
