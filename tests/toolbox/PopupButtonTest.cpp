/*
 * Checks a pop-up button control in a live window: which menu it takes, how a choice made with the
 * mouse changes its value, and what it draws. The fixture puts a four-item menu in the menu list
 * and then makes the control from the menu's ID. Scripted mouse input and menu layouts are in
 * global coordinates, while control bounds, TrackControl and Probe work in the window's local
 * ones, so kContent's top-left is added or subtracted between them. Pixel checks read the window's
 * current contents, so the order of redraws matters.
 */
#include <gtest/gtest.h>

#include "DisplayTest.h"
#include "MenuTestSupport.h"
#include "ResFileFixture.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/menus/MenuDrawing.h"

namespace {

constexpr Rect kContent{40, 20, 220, 300};  // global
constexpr Rect kPopup{100, 10, 120, 200};   // local
constexpr int16_t kTitleWidth = 60;
constexpr MenuID kMenuID = 140;

class PopupButtonTest : public DisplayTest, protected MenuFixture {
 protected:
  WindowRef window = nullptr;
  MenuRef menu = nullptr;
  ControlRef popup = nullptr;

  void SetUp() override {
    DisplayTest::SetUp();
    // The order counts: the control looks its menu up by ID while it is being made, so the menu
    // must be in the menu list before NewControl.
    window = NewCWindow(nullptr, &kContent, PStr("Test"), true, documentProc, kFirstWindowOfClass, true, nullptr);
    SetPortWindowPort(window);
    menu = Keep(NewMenu(kMenuID, PStr("Pop")));
    // The parenthesis disables Gamma, which gives the tests an item 3 that can be pointed at but
    // not chosen.
    AppendMenu(menu, PStr("Alpha;Beta;(Gamma;Delta"));
    InsertMenu(menu, hierMenu);
    // For this control kind the minimum and maximum arguments carry the menu ID and the title
    // width. Once made, the control reports 1 and the item count instead.
    popup = NewControl(window, &kPopup, PStr("Kind:"), true, 0, kMenuID, kTitleWidth, kControlPopupButtonProc,
                       nullptr);
    ASSERT_NE(popup, nullptr);
  }
  void TearDown() override {
    KillControls(window);
    DisposeWindow(window);
    DisplayTest::TearDown();
  }

  // The menu as it pops up over the box with the chosen item at its top.
  MenuLayout PoppedUp() {
    MenuPort port;
    // The box's top is 40 + 100 = 140 in global coordinates; taking off the chosen item's offset
    // puts that item over the box. The left edge is 20 + 10 + 60 = 90, just past the title.
    auto top = int16_t(kContent.top + kPopup.top - ItemOffset(menu, GetControlValue(popup)));
    return LayOutMenu(menu, Point{top, int16_t(kContent.left + kPopup.left + kTitleWidth)});
  }

  // Presses the box, moves to `to` (global) and lets go there; tracks the
  // pop-up from the press.
  ControlPartCode Choose(Point to) {
    // This is local (110, 150), inside the box, which spans 70 to 200 across and 100 to 120 down.
    Point press{int16_t(kContent.top + 110), int16_t(kContent.left + 150)};
    host.MouseDown(press);
    host.ScriptWait(3);
    host.MouseMove(to);
    host.ScriptWait(3);
    host.MouseUp(to);
    EventRecord e;
    // The mask takes just the press from the queue, leaving the move and release for TrackControl
    // to follow.
    EXPECT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    GlobalToLocal(&e.where);
    return TrackControl(popup, e.where, nullptr);
  }
};

Point Middle(const Rect& r) { return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

TEST_F(PopupButtonTest, TakesItsMenuAndRangeFromTheMenu) {
  EXPECT_EQ(GetControlPopupMenuHandle(popup), menu);
  EXPECT_EQ(GetControlPopupMenuID(popup), kMenuID);
  EXPECT_EQ(GetControlMinimum(popup), 1);
  EXPECT_EQ(GetControlMaximum(popup), 4);
  EXPECT_EQ(GetControlValue(popup), 1);
  EXPECT_EQ(TestControl(popup, Point{110, 20}), kControlMenuPart);  // the title is part of it
  // No menu 999 exists in the list or in a resource, so no control is made.
  EXPECT_EQ(NewControl(window, &kPopup, PStr(""), true, 0, 999, 0, kControlPopupButtonProc, nullptr), nullptr);
}

TEST_F(PopupButtonTest, MenuNotInTheListIsLoadedAndGoesWithTheControl) {
  ResFiles files;
  files.Open("Popup.rsrc", {{'MENU', 150, MenuBytes(150, "Size", {{"Small"}, {"Large"}})}});
  ControlRef loaded = NewControl(window, &kPopup, PStr(""), false, 0, 150, 0, kControlPopupButtonProc, nullptr);
  ASSERT_NE(loaded, nullptr);
  MenuRef own = GetControlPopupMenuHandle(loaded);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(GetMenuHandle(150), nullptr);  // not put in the menu list
  EXPECT_EQ(CountMenuItems(own), 2);
  EXPECT_EQ(GetControlMaximum(loaded), 2);
  DisposeControl(loaded);  // frees the menu; the leak checker sees it
  EXPECT_EQ(GetControlPopupMenuHandle(popup), menu);
}

TEST_F(PopupButtonTest, ChoosingAnItemSetsTheValue) {
  struct Case {
    const char* what;
    int16_t before;
    int target;  // item moved to; 0: outside the menu
    int16_t after;
    ControlPartCode result;
  };
  const Case cases[] = {
      {"first to last", 1, 4, 4, kControlMenuPart},
      {"last to second", 4, 2, 2, kControlMenuPart},
      {"disabled item", 2, 3, 2, kControlNoPart},
      {"outside", 2, 0, 2, kControlNoPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetControlValue(popup, c.before);
    // The layout depends on the control's value, so it is taken before Choose can change that
    // value.
    MenuLayout layout = PoppedUp();
    // With target 0 the release is at (230, 310), below and to the right of the content's corner
    // at (220, 300).
    Point to = c.target ? Middle(layout.items[size_t(c.target - 1)]) : Point{230, 310};
    EXPECT_EQ(Choose(to), c.result);
    EXPECT_EQ(GetControlValue(popup), c.after);
    EXPECT_EQ(GetControlHilite(popup), kControlNoPart);
    // With item 1 chosen the others hang below the box, so item 4 is probed; otherwise item 1 lies
    // above it.
    Point away = Middle(layout.items[c.before == 1 ? 3 : 0]);  // an item off the box
    EXPECT_EQ(Probe(int16_t(away.h - kContent.left), int16_t(away.v - kContent.top)), kWhite);  // menu gone
  }
}

TEST_F(PopupButtonTest, BoxShowsTheArrowAndTheChosenItem) {
  Rect box = kPopup;
  box.left = int16_t(box.left + kTitleWidth);
  // For the box (100, 70, 120, 200) the arrow is probed at v = 215 / 2 = 107 and h = 187.
  auto arrowTop = int16_t((box.top + box.bottom - 5) / 2);
  auto arrowMiddle = int16_t(box.right - 8 - 9 + 4);
  EXPECT_EQ(Probe(arrowMiddle, arrowTop), kControlTextColor);
  EXPECT_EQ(Probe(int16_t(box.left + 2), int16_t((box.top + box.bottom) / 2)), kControlFaceColor);
  // The strip runs from h = 78 to 130, clear of the arrow, so differences in it come from the
  // item's text.
  Rect itemText{box.top, int16_t(box.left + 8), box.bottom, int16_t(box.left + 60)};
  auto textPixels = [&] {
    std::vector<uint32_t> px;
    for (int16_t v = itemText.top; v < itemText.bottom; ++v)
      for (int16_t h = itemText.left; h < itemText.right; ++h) px.push_back(Probe(h, v));
    return px;
  };
  auto alpha = textPixels();
  SetControlValue(popup, 4);
  EXPECT_NE(textPixels(), alpha);
  // Going back to item 1 must give the very same pixels, which shows that Delta's text was fully
  // erased.
  SetControlValue(popup, 1);
  EXPECT_EQ(textPixels(), alpha);
  HiliteControl(popup, kControlInactivePart);
  EXPECT_EQ(Probe(arrowMiddle, arrowTop), kControlDisabledTextColor);
}

TEST_F(PopupButtonTest, VariableWidthFitsTheItem) {
  ControlRef variable = NewControl(window, &kPopup, PStr("Kind:"), true, 0, kMenuID, kTitleWidth,
                                   kControlPopupButtonProc | kControlPopupVariableWidthVariant, nullptr);
  ASSERT_NE(variable, nullptr);
  Rect r;
  EXPECT_EQ(GetControlBounds(variable, &r)->right, kPopup.right);  // as made until the value changes
  SetControlValue(variable, 2);  // "Beta"
  const int16_t beta = GetControlBounds(variable, &r)->right;
  SetControlValue(variable, 4);  // "Delta"
  const int16_t delta = GetControlBounds(variable, &r)->right;
  EXPECT_GT(delta, beta);
  EXPECT_LT(delta, kPopup.right);
  EXPECT_EQ(r.left, kPopup.left);
  // This probe must come before the fixture's pop-up is changed: both controls have the same
  // starting rectangle, and a redraw of the fixed one would paint over this spot.
  EXPECT_EQ(Probe(int16_t(delta + 2), int16_t(kPopup.top + 10)), kWhite);  // nothing left beyond the box
  SetControlValue(popup, 4);  // a fixed-width pop-up keeps its box
  EXPECT_EQ(GetControlBounds(popup, &r)->right, kPopup.right);
}

}  // namespace
