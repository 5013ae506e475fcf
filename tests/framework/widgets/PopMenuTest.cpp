/*
 * Checks a pop-up menu control built from 'CNTL' and 'MENU' resources that the tests assemble in
 * memory: how the template becomes a pane, who owns the menu, and how a choice by mouse or by
 * SetValue is shown and announced. Most of it runs inside an application with an open document,
 * where pop-ups share a menu through gBartender; the last test has only a window, where the
 * control keeps a menu of its own. A WidgetLog as supervisor records value changes and commands in
 * the order they arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../toolbox/MenuTestSupport.h"
#include "../AppTestSupport.h"
#include "../ViewTestSupport.h"
#include "DisplayTest.h"
#include "WidgetTestSupport.h"
#include "framework/CBartender.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/menus/MenuDrawing.h"

namespace {

constexpr int16_t kSortMenu = 140;
// Pop-up templates: fixed width, visible; the same hidden; the older
// pop-up family; a width that follows the chosen item.
enum : int16_t { kFixedCNTL = 300, kHiddenCNTL = 301, kOldFamilyCNTL = 302, kVariableCNTL = 303 };
constexpr Rect kBounds{20, 10, 40, 150};
constexpr int32_t cmdSorted = 900;

// Lays out a 'CNTL' resource field by field, big-endian. Visible is a Boolean in the high byte of
// its word, hence 0x0100. A pop-up reads min as its menu ID and max as the width of its title, not
// as a range of values.
std::vector<uint8_t> CntlBytes(Rect r, bool visible, int16_t procID) {
  std::vector<uint8_t> out;
  for (int16_t v : {r.top, r.left, r.bottom, r.right}) AppendBE16(out, uint16_t(v));
  AppendBE16(out, 0);                        // value
  AppendBE16(out, visible ? 0x0100 : 0);     // visible
  AppendBE16(out, 0);                        // max: no room for a title
  AppendBE16(out, uint16_t(kSortMenu));      // min: the menu
  AppendBE16(out, uint16_t(procID));
  AppendBE32(out, 0);                        // refCon
  AppendPascal(out, "");
  return out;
}

class PopMenuTest : public AppTest {
 protected:
  ResFiles popups;
  TestDocument* doc = nullptr;
  WidgetLog* log = nullptr;

  void SetUp() override {
    AppTest::SetUp();
    // A procID is 16 times the definition's resource ID plus a variant: 200 * 16 names definition
    // 200, variant 0, and the + 2 picks the variable-width variant of the system pop-up.
    popups.Open("Popups.rsrc",
                {{'MENU', kSortMenu, MenuBytes(kSortMenu, "Sort", {{"Short"}, {"A much longer item"}, {"Mid"}})},
                 {'CNTL', kFixedCNTL, CntlBytes(kBounds, true, kControlPopupButtonProc)},
                 {'CNTL', kHiddenCNTL, CntlBytes(kBounds, false, kControlPopupButtonProc)},
                 {'CNTL', kOldFamilyCNTL, CntlBytes(kBounds, true, 200 * 16)},
                 {'CNTL', kVariableCNTL, CntlBytes(Rect{20, 10, 40, 70}, true, kControlPopupButtonProc + 2)}});
    doc = NewDocument("doc");
    doc->itsWindow->Select();
    RunScript();
    log = new WidgetLog;
    log->IBureaucrat(doc);
  }
  // The log is disposed after the document's teardown, since the pop-ups in its pane report to the
  // log.
  void TearDown() override {
    AppTest::TearDown();
    log->Dispose();
  }

  CPopMenu* Make(int16_t cntlID) {
    auto* popup = new CPopMenu;
    popup->IPopMenu(cntlID, doc->pane, log);
    return popup;
  }
  // A window point as a global one.
  Point Global(Point local) {
    Rect content;
    GetWindowBounds(doc->itsWindow->GetMacWindow(), kWindowContentRgn, &content);
    return Point{int16_t(content.top + local.v), int16_t(content.left + local.h)};
  }
  // Dark pixels of the box's row between two window h coordinates.
  int Ink(int16_t from, int16_t to) {
    // GetCPixel reads the current port, so the window must be made current first. The rows scanned
    // are 24 to 35, which keeps the box's top and bottom edges out of the count.
    doc->itsWindow->Prepare();
    int dark = 0;
    for (int16_t h = from; h < to; ++h)
      for (int16_t v = kBounds.top + 4; v < kBounds.bottom - 4; ++v) {
        RGBColor c;
        GetCPixel(h, v, &c);
        dark += PackedRGB(c) < 0x404040;
      }
    return dark;
  }
};

TEST_F(PopMenuTest, MadeFromTemplateSharingMenu) {
  CPopMenu* popup = Make(kFixedCNTL);
  EXPECT_EQ(popup->hEncl, kBounds.left);
  EXPECT_EQ(popup->vEncl, kBounds.top);
  EXPECT_EQ(popup->width, kBounds.right - kBounds.left);
  EXPECT_EQ(popup->height, kBounds.bottom - kBounds.top);
  EXPECT_EQ(popup->hSizing, sizFixedSticky);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(popup->wantsClicks);
  EXPECT_EQ(popup->popupMenuID, kSortMenu);
  ASSERT_NE(popup->popupMenu, nullptr);
  // The template's value and max are both 0; the first item is chosen all the same, and the
  // maximum is the menu's item count.
  EXPECT_EQ(popup->GetValue(), 1);
  EXPECT_EQ(popup->GetMaxValue(), 3);
  Str255 title;
  popup->GetTitle(title);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Sort");

  // The menu bar object owns the menu while a pop-up of it exists.
  EXPECT_EQ(gBartender->FindMacMenu(kSortMenu), popup->popupMenu);
  CPopMenu* hidden = Make(kHiddenCNTL);
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(hidden->popupMenu, popup->popupMenu);
  // Disposing one of two pop-ups must leave the menu to the other; only when the last goes does
  // the menu leave the menu list.
  popup->Dispose();
  EXPECT_EQ(GetMenuHandle(kSortMenu), hidden->popupMenu);
  hidden->Dispose();
  EXPECT_EQ(gBartender->FindMenuIndex(kSortMenu), -1);
  EXPECT_EQ(GetMenuHandle(kSortMenu), nullptr);
}

TEST_F(PopMenuTest, OldFamilyBecomesSystemPopup) {
  ASSERT_GE(gSystem.systemVersion, 0x0800);
  CPopMenu* popup = Make(kOldFamilyCNTL);
  EXPECT_EQ(GetControlVariant(popup->macControl), kControlPopupButtonProc);
  EXPECT_EQ(popup->popupMenuID, kSortMenu);
}

TEST_F(PopMenuTest, ChoosingByMouseShowsAndSendsTheItem) {
  CPopMenu* popup = Make(kFixedCNTL);
  popup->SetClickCmd(cmdSorted);
  doc->itsWindow->Update();
  // This is column 70; the scan ends at 130, short of the last 20 pixels of the box, so a count of
  // 0 means that no item text reaches this far.
  const int16_t past = kBounds.left + 60;  // beyond "Short", within the long item
  EXPECT_EQ(Ink(past, kBounds.right - 20), 0);

  Point box = Global(Point{int16_t(kBounds.top + 10), int16_t(kBounds.left + 30)});
  Point target;
  {
    MenuPort port;
    Point corner = Global(Point{kBounds.top, kBounds.left});
    // A pop-up menu opens with its current item over the box, so the menu's corner lies above the
    // box's by item 1's offset.
    corner.v = int16_t(corner.v - ItemOffset(popup->popupMenu, 1));
    MenuLayout layout = LayOutMenu(popup->popupMenu, corner);
    // The layout counts items from 0 and the control from 1: items[1] is the long item, value 2.
    const Rect& item = layout.items[1];
    target = Point{int16_t((item.top + item.bottom) / 2), int16_t((item.left + item.right) / 2)};
  }
  // The second step rests on the item for 3 ticks before the release, so the tracking sees the
  // mouse there.
  PressAndRelease(host, doc->itsWindow, box, {{3, target}, {3, target}});
  EXPECT_EQ(popup->GetValue(), 2);
  EXPECT_EQ(log->entries, (std::vector<std::string>{"changed 3: 2", "command 900"}));
  doc->itsWindow->Update();
  EXPECT_GT(Ink(past, kBounds.right - 20), 0);

  popup->SetClickCmd(0);
  // Item 2 now opens over the box, so releasing without moving chooses it again. The log grows
  // from 2 entries to 3, since a click command of 0 sends none.
  PressAndRelease(host, doc->itsWindow, box, {{3, box}, {3, box}});  // the same item again
  EXPECT_EQ(log->entries.size(), 3u);  // its value announced, no command
}

TEST_F(PopMenuTest, SetValueChoosesAndTheWidthFollows) {
  CPopMenu* fixed = Make(kFixedCNTL);
  fixed->SetValue(2);
  EXPECT_EQ(fixed->GetValue(), 2);
  EXPECT_EQ(fixed->width, kBounds.right - kBounds.left);
  fixed->SetValue(9);  // past the last item
  EXPECT_EQ(fixed->GetValue(), 3);
  fixed->Dispose();

  CPopMenu* variable = Make(kVariableCNTL);
  // Measured with "Short" chosen; the long item must widen both the pane and its control, and
  // going back must narrow both.
  const int16_t shortWidth = variable->width;
  variable->SetValue(2);
  Rect bounds;
  GetControlBounds(variable->macControl, &bounds);
  EXPECT_GT(variable->width, shortWidth);
  EXPECT_EQ(variable->width, bounds.right - bounds.left);
  const int16_t longWidth = variable->width;
  variable->SetValue(1);
  GetControlBounds(variable->macControl, &bounds);
  EXPECT_LT(variable->width, longWidth);
  EXPECT_EQ(variable->width, bounds.right - bounds.left);
  // Each SetValue is announced once with the value that took effect, so the 9 appears as 3.
  EXPECT_EQ(log->entries, (std::vector<std::string>{"changed 3: 2", "changed 3: 3", "changed 3: 2", "changed 3: 1"}));
}

// Without an application the control loads its own menu and frees it.
class PopMenuAloneTest : public WindowFixture {
 protected:
  ResFiles popups;
};

TEST_F(PopMenuAloneTest, ControlOwnsItsMenu) {
  popups.Open("Popups.rsrc", {{'MENU', kSortMenu, MenuBytes(kSortMenu, "Sort", {{"One"}, {"Two"}})},
                              {'CNTL', kFixedCNTL, CntlBytes(kBounds, true, kControlPopupButtonProc)}});
  auto* popup = new CPopMenu;
  popup->IPopMenu(kFixedCNTL, window, window);
  EXPECT_EQ(popup->GetMaxValue(), 2);
  // The menu was loaded, as the maximum of 2 shows, but it is not in the menu list: this control
  // holds it privately.
  EXPECT_EQ(GetMenuHandle(kSortMenu), nullptr);
  Str255 title;
  popup->GetTitle(title);
  EXPECT_EQ(title[0], 4);  // "Sort"
  popup->SetValue(2);
  EXPECT_EQ(popup->GetValue(), 2);
  popup->Dispose();
}

}  // namespace
