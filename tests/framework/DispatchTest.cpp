// Event dispatch: keys, function keys, clicks through the desktop, and
// activation following the Window Manager's events.
#include "AppTestSupport.h"
#include "ViewTestSupport.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CSwitchboard.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

class DispatchTest : public AppTest {};

// Records keys and the commands it does not pass on.
class KeyTaker : public CBureaucrat {
  // Overrides the key and command handlers without calling the base class, so what reaches this
  // bureaucrat ends here and lands in seen in order of arrival.
  DECLARE_CLASS(KeyTaker)

 public:
  std::vector<std::string> seen;
  Boolean undoable = false;
  void DoKeyDown(char c, unsigned char, EventRecord*) override { seen.push_back(std::string("key ") + c); }
  void DoCommand(int32_t command) override { seen.push_back("command " + std::to_string(command)); }
  // Enables command 16 only on request. That lets one test see a function key both with its
  // command disabled and with it enabled.
  void UpdateMenus() override {
    CBureaucrat::UpdateMenus();
    if (undoable) gBartender->EnableCmd(16);
  }
};
REGISTER_CLASS(KeyTaker, CBureaucrat);

// Both function keys send the character 0x10, so only the key code tells them apart. F2 leaves no
// trace while its command is disabled, not even as a key, whereas Command-K matches no menu item
// and arrives as a plain key. Once command 16 is enabled, F1 arrives as that command, and
// Command-N as command 2.
TEST_F(DispatchTest, KeysGoToTheGopherAndFunctionKeysAreEditCommands) {
  auto* taker = new KeyTaker;
  taker->IBureaucrat(app);
  ASSERT_TRUE(taker->BecomeGopher(true));
  host.KeyDown(kVK_F2, 0x10);  // Cut is disabled: nothing
  host.KeyUp(kVK_F2, 0x10);
  host.TypeChar('k', cmdKey);  // no item has Command-K
  host.TypeChar('a');
  RunScript();
  EXPECT_EQ(taker->seen, (std::vector<std::string>{"key k", "key a"}));

  taker->seen.clear();
  taker->undoable = true;
  host.KeyDown(kVK_F1, 0x10);
  host.KeyUp(kVK_F1, 0x10);
  host.TypeChar('n', cmdKey);
  RunScript();
  EXPECT_EQ(taker->seen, (std::vector<std::string>{"command 16", "command 2"}));
  taker->Dispose();
}

TEST_F(DispatchTest, ActivationFollowsTheWindowManagersEvents) {
  TestDocument* a = NewDocument("a");
  TestDocument* b = NewDocument("b");
  // Moved aside so that the later click at the centre of a's content hits a and not b lying over
  // it.
  b->GetWindow()->Move(330, 150);
  RunScript();
  EXPECT_EQ(gDesktop->GetTopWindow(), b->GetWindow());
  EXPECT_TRUE(b->GetWindow()->IsActive());
  EXPECT_FALSE(a->GetWindow()->IsActive());
  EXPECT_TRUE(b->IsActive());

  // Clicking the back window brings it forward; the click itself is not
  // given to its pane.
  host.Click(ContentCentre(a->GetWindow()));
  RunScript();
  EXPECT_EQ(gDesktop->GetTopWindow(), a->GetWindow());
  EXPECT_TRUE(a->GetWindow()->IsActive());
  EXPECT_FALSE(b->GetWindow()->IsActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(a->pane->clicks, 0);
  // The same click again, now that a is in front, does reach the pane: the count goes from 0 to 1.
  host.Click(ContentCentre(a->GetWindow()));
  RunScript();
  EXPECT_EQ(a->pane->clicks, 1);
}

// A click makes the pane the gopher, and its window has to remember that while another window or
// another application is in front. In the background the application itself is the gopher.
TEST_F(DispatchTest, TheGopherOfEachWindowSurvivesWindowSwitches) {
  TestDocument* a = NewDocument("a");
  host.Click(ContentCentre(a->GetWindow()));
  RunScript();
  EXPECT_EQ(gGopher, a->pane);
  TestDocument* b = NewDocument("b");
  b->GetWindow()->Move(330, 150);
  RunScript();
  EXPECT_EQ(gGopher, b) << "b's window has no focused pane yet";
  a->GetWindow()->Select();
  RunScript();
  EXPECT_EQ(gGopher, a->pane);

  // Suspended and resumed: the same window and gopher come back.
  host.Focus(false);
  RunScript();
  EXPECT_TRUE(gInBackground);
  EXPECT_EQ(gGopher, app);
  EXPECT_FALSE(a->GetWindow()->IsActive());
  host.Focus(true);
  RunScript();
  EXPECT_FALSE(gInBackground);
  EXPECT_TRUE(a->GetWindow()->IsActive());
  EXPECT_EQ(gGopher, a->pane);
  (void)b;
}

TEST_F(DispatchTest, AnotherWindowsUpdateIsTakenSoItDoesNotComeBack) {
  const Rect bounds{100, 100, 200, 300};
  // Made straight through the Window Manager, so no framework window stands behind it. The title
  // is a Pascal string: length byte 1, then X.
  WindowRef foreign = NewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01X"), true,
                                 documentProc, nullptr, false, nullptr);
  ASSERT_NE(foreign, nullptr);
  RunScript();  // would not end while the update kept coming
  EventRecord e;
  EXPECT_FALSE(EventAvail(updateMask, &e));
  DisposeWindow(foreign);
}

// Points are given as v, h: {5, 300} lies in the menu bar and {470, 630} on the bare desktop. The
// region passed in is replaced by the area around the point in which the cursor need not be looked
// at again.
TEST_F(DispatchTest, TheCursorRegionFollowsWhatIsUnderTheMouse) {
  TestDocument* doc = NewDocument("doc");
  RunScript();
  RgnHandle region = app->itsSwitchboard->mouseRgn;
  Rect box;
  gDesktop->DispatchCursor(Point{5, 300}, region);
  EXPECT_EQ(*GetRegionBounds(region, &box), (Rect{0, 0, GetMBarHeight(), 640})) << "the menu bar";
  gDesktop->DispatchCursor(Point{470, 630}, region);
  Point inside = ContentCentre(doc->GetWindow());
  EXPECT_TRUE(PtInRgn(Point{470, 630}, region));
  EXPECT_FALSE(PtInRgn(inside, region)) << "the desktop minus the top window's content";
  gInBackground = true;
  // Emptied first, so that a region left from the call before cannot be taken for a new result.
  SetEmptyRgn(region);
  gDesktop->DispatchCursor(Point{5, 300}, region);
  EXPECT_TRUE(EmptyRgn(region)) << "nothing in the background";
  // A global, put back so that what runs next does not start in the background.
  gInBackground = false;
}

// The limit holds for each direction by itself and includes 4: {104, 96} is 4 down and 4 left and
// still counts, while {105, 100} is 5 down and does not.
TEST_F(DispatchTest, DoubleClicksOnTheDesktopAllowFourPixels) {
  EXPECT_TRUE(gDesktop->HitSamePart(Point{100, 100}, Point{104, 96}));
  EXPECT_FALSE(gDesktop->HitSamePart(Point{100, 100}, Point{105, 100}));
}

TEST_F(DispatchTest, ASecondClickIsComparedWithTheFirst) {
  TestDocument* doc = NewDocument("doc");
  RunScript();
  Point first = ContentCentre(doc->GetWindow());
  // Unequal offsets, 3 down and 7 right, so that swapped coordinates or swapped points would show
  // up in the differences.
  Point second{int16_t(first.v + 3), int16_t(first.h + 7)};
  host.Click(first);
  RunScript();
  host.Click(second);
  RunScript();
  // Both points in the window's coordinates: the second 7 right, 3 down.
  ASSERT_FALSE(doc->pane->comparedPoints.empty());
  auto [before, now] = doc->pane->comparedPoints.back();
  EXPECT_EQ(now.h - before.h, 7);
  EXPECT_EQ(now.v - before.v, 3);
}

// Clicks on the document and on the desktop are both refused, each with one beep, and neither
// changes the window order or reaches the document's pane.
TEST_F(DispatchTest, AVisibleModalWindowKeepsTheClicks) {
  TestDocument* doc = NewDocument("doc");
  TestDocument* dialog = NewDocument("dialog", kDialogWIND);
  dialog->GetWindow()->SetModal(true);
  dialog->GetWindow()->Move(400, 300);
  dialog->GetWindow()->Select();
  RunScript();
  EXPECT_EQ(gDesktop->GetTopWindow(), dialog->GetWindow());
  host.Click(ContentCentre(doc->GetWindow()));
  host.Click(Point{470, 630});  // the desktop
  RunScript();
  EXPECT_EQ(host.Beeps(), 2);
  EXPECT_EQ(gDesktop->GetTopWindow(), dialog->GetWindow());
  EXPECT_EQ(doc->pane->clicks, 0);

  // Selecting the document puts it right behind the modal window.
  doc->GetWindow()->Select();
  // NthWindow counts from 1 at the front.
  EXPECT_EQ(gDesktop->NthWindow(1), dialog->GetWindow());
  EXPECT_EQ(gDesktop->NthWindow(2), doc->GetWindow());
  EXPECT_EQ(gDesktop->GetTopWindow(), dialog->GetWindow());
}

}  // namespace
