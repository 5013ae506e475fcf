// The menu manager: command numbers from item texts, lookups both ways,
// dimming and enabling through the chain, and merged bar redraws.
#include <cstring>

#include "AppTestSupport.h"
#include "foundation/CList.h"
#include "framework/CBartender.h"
#include "framework/CChore.h"
#include "framework/CDesktop.h"

namespace {

class MenusTest : public AppTest {
 protected:
  // A Str255 keeps its length in byte 0 and its characters from byte 1 on, with no terminating
  // zero to rely on, so the string is built from pointer and length.
  static std::string Text(MenuRef menu, int16_t item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  // A command that no managed menu holds comes back with a null menu and counts as disabled here.
  // A false result therefore does not prove that the item exists and is dimmed.
  static bool Enabled(int32_t command) {
    int16_t menuID, item;
    MenuRef menu;
    gBartender->FindMenuItem(command, &menuID, &menu, &item);
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
  }
};

TEST_F(MenusTest, ItemTextsGiveCommandNumbers) {
  struct Case {
    const char* text;
    const char* shown;
    int32_t number;
  };
  // The text is cut at the first '#', and the number is read from there up to the first character
  // that cannot belong to it: "Two#1#2" leaves "Two" and 1, "Tail#12ab" leaves "Tail" and 12. A
  // '#' with no digits behind it is still cut off and gives 0, the same number as a text without
  // '#'.
  const Case cases[] = {
      {"Save#5", "Save", 5},        {"Save #5", "Save ", 5},  {"Two#1#2", "Two", 1},
      {"None", "None", 0},          {"Tail#12ab", "Tail", 12}, {"Letters#ab", "Letters", 0},
      {"Empty#", "Empty", 0},       {"Minus#-7", "Minus", -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text;
    text[0] = uint8_t(std::strlen(c.text));
    std::memcpy(text + 1, c.text, text[0]);
    EXPECT_EQ(gBartender->ParseItemString(text), c.number);
    // ParseItemString shortens the text in place, so the buffer is read after the call, with its
    // new length byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.shown);
  }
}

TEST_F(MenusTest, CommandsAndPositionsTranslateBothWays) {
  MenuRef test = gBartender->FindMacMenu(kTestMenu);
  EXPECT_EQ(Text(test, 1), "Ping ") << "the space before the number stays";
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 1), cmdPing);
  // An item without a usable command number gets a negative one made from its place: the menu ID
  // times 65536 plus the item, negated. For menu 128, item 1 that is -(8388608 + 1) = -8388609.
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 3), -(kTestMenu * 65536 + 3)) << "no number";
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 4), -(kTestMenu * 65536 + 4))
      << "a number past 32767 cannot be an own command";
  EXPECT_EQ(gBartender->FindCmdNumber(128, 1), -8388609) << "an unmanaged menu";

  int16_t menuID, item;
  MenuRef menu;
  // The way back splits the number: 8388609 is 128 * 65536 + 1, so menu ID 128 and item 1 come out
  // even though the menu is unmanaged and its MenuRef is null.
  gBartender->FindMenuItem(-8388609, &menuID, &menu, &item);
  EXPECT_EQ(menuID, 128);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(menu, nullptr);
  gBartender->FindMenuItem(-(kTestMenu * 65536 + 4), &menuID, &menu, &item);
  EXPECT_EQ(menu, test);
  EXPECT_EQ(item, 4);
  gBartender->FindMenuItem(20, &menuID, &menu, &item);
  EXPECT_EQ(menuID, kEditMenu);
  EXPECT_EQ(item, 5);
  // A positive number has no place encoded in it, so an unknown one yields a null menu and item 0.
  gBartender->FindMenuItem(4242, &menuID, &menu, &item);
  EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(item, 0);

  unsigned char paste[] = "\x05Paste";
  EXPECT_EQ(gBartender->FindItemText(kEditMenu, paste), 5);
  // The whole text must match, case included; 0 means that no item was found.
  unsigned char lower[] = "\x05paste";
  EXPECT_EQ(gBartender->FindItemText(kEditMenu, lower), 0);
}

TEST_F(MenusTest, UpdatesDimThenLetTheChainEnable) {
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(1));
  EXPECT_TRUE(Enabled(2));
  EXPECT_FALSE(Enabled(4)) << "no window to close";
  EXPECT_FALSE(Enabled(18));
  EXPECT_TRUE(IsMenuItemEnabled(gBartender->FindMacMenu(kAppMenu), 1)) << "menu 1 is never dimmed";
  Str255 undo;
  gBartender->GetCmdText(16, undo);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(undo + 1), undo[0]), "Undo ");

  NewDocument("doc");
  RunScript();
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(4)) << "a director with a window";

  // gInBackground is a global that outlives this test, so it is set back below. EXPECT does not
  // leave the function on failure, so the reset is still reached.
  gInBackground = true;
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(18));
  gInBackground = false;
}

TEST_F(MenusTest, UseCountsAndCommandInsertion) {
  // The menu is already installed, so this raises its use count. The first RemoveMenu only takes
  // that use back, and the one at the end really removes the menu.
  gBartender->AddMenu(kTestMenu, true, 0);
  gBartender->RemoveMenu(kTestMenu);
  EXPECT_NE(gBartender->FindMacMenu(kTestMenu), nullptr);
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // E of Extra would become part of the length byte.
  unsigned char text[] = "\x05" "Extra";
  // The new item goes in after item 1 and becomes item 2, pushing cmdFail from 2 to 3 until the
  // command is removed again.
  gBartender->InsertMenuCmd(777, text, kTestMenu, 1);
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 2), 777);
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 3), cmdFail);
  EXPECT_EQ(Text(gBartender->FindMacMenu(kTestMenu), 2), "Extra");
  gBartender->RemoveMenuCmd(777);
  EXPECT_EQ(gBartender->FindCmdNumber(kTestMenu, 2), cmdFail);
  gBartender->RemoveMenu(kTestMenu);
  EXPECT_EQ(gBartender->FindMacMenu(kTestMenu), nullptr);
  EXPECT_EQ(GetMenuHandle(kTestMenu), nullptr);
}

TEST_F(MenusTest, SubmenusComeAndGoWithTheirMenu) {
  gBartender->AddMenu(kExtraMenu, true, 0);
  ASSERT_NE(gBartender->FindMacMenu(kRecentMenu), nullptr) << "loaded with its parent";
  EXPECT_EQ(gBartender->FindCmdNumber(kRecentMenu, 1), 501);
  MenuRef extra = gBartender->FindMacMenu(kExtraMenu);

  // Unchecking leaves the submenu item's mark, which is the submenu's ID.
  gBartender->SetUnchecking(kExtraMenu, true);
  gBartender->CheckMarkCmd(500, true);
  gBartender->UpdateAllMenus();
  CharParameter mark = 0;
  GetItemMark(extra, 1, &mark);
  EXPECT_EQ(mark, kRecentMenu);
  GetItemMark(extra, 2, &mark);
  EXPECT_EQ(mark, noMark);

  unsigned char more[] = "\x04More";
  // The position 5 lies past the two items there are, so the new item is appended as item 3. Its
  // mark then holds the ID of the submenu, as with item 1.
  gBartender->InsertHierMenu(kMoreMenu, 600, kExtraMenu, 5);
  EXPECT_EQ(CountMenuItems(extra), 3);
  EXPECT_EQ(gBartender->FindCmdNumber(kExtraMenu, 3), 600);
  EXPECT_EQ(gBartender->FindItemText(kExtraMenu, more), 3);
  GetItemMark(extra, 3, &mark);
  EXPECT_EQ(mark, kMoreMenu);

  // Removing the parent has to take both submenus along, the one loaded with it and the one
  // inserted later, from the bartender and from the Menu Manager's own list.
  gBartender->RemoveMenu(kExtraMenu);
  for (int16_t id : {kExtraMenu, kRecentMenu, kMoreMenu}) {
    EXPECT_EQ(gBartender->FindMacMenu(id), nullptr) << id;
    EXPECT_EQ(GetMenuHandle(id), nullptr) << id;
  }
}

TEST_F(MenusTest, TitleChangesInOneEventCostOneRedraw) {
  gBartender->EnableMenu(kEditMenu);
  EXPECT_FALSE(gBartender->redrawPending) << "already enabled";
  // The call returns the former state as bits, here four set ones, which can be handed back later
  // to restore the titles.
  int32_t before = gBartender->SetMenuBarState(0);
  EXPECT_EQ(before, 0xF);
  EXPECT_TRUE(gBartender->redrawPending);
  EXPECT_EQ(app->itsUrgentChores->GetNumItems(), 1);
  EXPECT_FALSE(IsMenuItemEnabled(gBartender->FindMacMenu(kFileMenu), 0));
  gBartender->SetMenuBarState(before);
  EXPECT_TRUE(IsMenuItemEnabled(gBartender->FindMacMenu(kFileMenu), 0));
  // The second change finds a redraw already pending and queues no other chore, so the count stays
  // at 1 instead of rising to 2.
  EXPECT_EQ(app->itsUrgentChores->GetNumItems(), 1);
  app->PerformUrgents();
  EXPECT_FALSE(gBartender->redrawPending);
}

// A failing urgent chore strands neither the redraw queued behind it nor
// the redraws asked for later; its failure is passed on.
TEST_F(MenusTest, AFailedChoreStrandsNoMenuBarRedraw) {
  struct Failing : CChore {
    void Perform(int32_t*) override { Failure(paramErr, 7); }
  };
  const int16_t edit = gBartender->FindMenuIndex(kEditMenu);
  // The order matters: the failing chore is queued first, so the redraw that DisableMenu asks for
  // stands behind it and is reached only if the queue carries on after the failure.
  app->AssignUrgentChore(new Failing);
  gBartender->DisableMenu(kEditMenu);
  EXPECT_EQ(CaughtCode([&] { app->PerformUrgents(); }), paramErr);
  EXPECT_EQ(gLastError, paramErr);
  EXPECT_EQ(gLastMessage, 7);
  EXPECT_EQ(app->itsUrgentChores->GetNumItems(), 0);
  EXPECT_FALSE(gBartender->redrawPending);
  EXPECT_FALSE(gBartender->Entry(edit).flags & MenuEntry::titleEnabled) << "the bar was drawn";
  // If redrawPending had stayed set after the failure, this request would be taken for one already
  // queued and the bar would not be drawn again.
  gBartender->EnableMenu(kEditMenu);
  ASSERT_TRUE(gBartender->redrawPending);
  app->PerformUrgents();
  EXPECT_TRUE(gBartender->Entry(edit).flags & MenuEntry::titleEnabled);
}

}  // namespace
