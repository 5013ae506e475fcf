// The framework's resources as the build compiled them into the
// application's resource file, read through the toolbox's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CompiledResources.h"
#include "FileTestSupport.h"
#include "foundation/Alerts.h"
#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/windows/Windows.h"

namespace {

// Every test here gets a 640 by 480 headless host and the application's resource file, open for
// reading. The tests depend on both, since the loaders look resources up in the open files and the
// windows and events belong to the host.
class FrameworkResources : public testing::Test {
 protected:
  HeadlessHost host{640, 480};
  int16_t ref = 0;

  void SetUp() override {
    SetHost(&host);
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec), noErr);
    // A failed ASSERT leaves SetUp with ref still 0. The test body is then skipped but TearDown
    // runs all the same, which is why it checks ref before closing.
    ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(ref, 0) << ResError();
  }
  void TearDown() override {
    while (WindowRef w = GetWindowList()) DisposeWindow(w);
    gEventSources = EventSources();
    if (ref > 0) CloseResFile(ref);
    SetHost(nullptr);
  }
};

// The index counts from 1, and a string that isn't there comes back empty, so a missing entry
// shows up as a failed comparison.
std::string IndString(int16_t list, int16_t index) {
  Str255 s;
  GetIndString(s, list, index);
  return PText(s);
}

// The item's rectangle is in the window's own coordinates, so only the window's height and width
// count. A window {80, 80, 206, 440} admits items up to bottom 126 and right 360.
bool Inside(const Rect& item, const Rect& window) {
  return item.top >= 0 && item.left >= 0 && item.bottom <= window.bottom - window.top &&
         item.right <= window.right - window.left;
}

// Rectangles that merely share an edge do not overlap, as all four comparisons are strict.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(FrameworkResources, MenuTextsNameTheUndoneActions) {
  // Nothing is put between the two parts, so the blank after "Undo" has to come from the resource
  // strings themselves.
  EXPECT_EQ(IndString(128, 3) + IndString(130, 1), "Undo Typing");
  EXPECT_EQ(IndString(128, 4) + IndString(130, 7), "Redo Drag and Drop");
  EXPECT_EQ(IndString(128, 6), "Show Clipboard");
  EXPECT_EQ(IndString(128, 7), "Hide Clipboard");
  // A set drops duplicates, so a size of 7 proves that the seven names differ.
  std::set<std::string> names;
  for (int16_t i = 1; i <= 7; ++i) names.insert(IndString(130, i));
  EXPECT_EQ(names.size(), 7u);
  EXPECT_FALSE(names.count(""));
}

TEST_F(FrameworkResources, ClipboardWindowIsAHiddenDocumentWindow) {
  WindowRef window = GetNewCWindow(200, nullptr, kFirstWindowOfClass);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(HasGoAway(window));
  EXPECT_EQ(GetWVariant(window), zoomDocProc);
  Str255 title;
  GetWTitle(window, title);
  EXPECT_EQ(PText(title), "Clipboard");
}

// Each alert: its buttons come first and its text follows them, every item
// lies inside the window and none covers another. Each has a dialog of
// the same ID and item list, as the framework builds its alerts as
// dialogs.
TEST_F(FrameworkResources, AlertsHaveTheirButtonsTextAndDialog) {
  struct Case {
    int16_t id;
    size_t buttons;
  };
  const Case cases[] = {{150, 2}, {160, 1}, {170, 2}, {175, 3}, {180, 1}, {250, 1}, {253, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string alertBytes = ResourceBytes('ALRT', c.id), listBytes = ResourceBytes('DITL', c.id);
    AlertTemplate alert;
    std::vector<DialogItem> items;
    ASSERT_TRUE(ParseAlertTemplate(reinterpret_cast<const uint8_t*>(alertBytes.data()), alertBytes.size(), &alert));
    ASSERT_TRUE(ParseItemList(reinterpret_cast<const uint8_t*>(listBytes.data()), listBytes.size(), &items));
    EXPECT_EQ(alert.itemsID, c.id);
    ASSERT_EQ(items.size(), c.buttons + 1);
    for (size_t i = 0; i < items.size(); ++i) {
      // With two buttons, items 0 and 1 must be buttons and item 2 the static text.
      EXPECT_EQ(items[i].kind, i < c.buttons ? kButtonDialogItem : kStaticTextDialogItem) << i;
      // The text is a Pascal string: its first byte is the length, so this asks for a text that
      // isn't empty.
      EXPECT_GT(items[i].text[0], 0) << i;
      EXPECT_TRUE(Inside(items[i].bounds, alert.bounds)) << i;
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(items[i].bounds, items[j].bounds)) << i << " " << j;
    }
    std::string dialog = ResourceBytes('DLOG', c.id);
    // The item list's ID takes bytes 18 and 19, so the size must be known before it is read below.
    ASSERT_GT(dialog.size(), 20u);
    EXPECT_EQ(dialog.substr(0, 8), alertBytes.substr(0, 8)) << "the same bounds";
    EXPECT_EQ(int16_t(GetBE16(dialog.data() + 18)), c.id) << "the same item list";
  }
}

// The foundation shows them with the toolbox's alerts when no responder
// is installed, and answers 1, 3 and 2 for items 1, 2 and 3.
TEST_F(FrameworkResources, TheFoundationShowsThemAndAnswersByButton) {
  AlertResponder saved = gAlertResponder;
  gAlertResponder = nullptr;
  const Rect alertBounds{80, 80, 206, 440};
  // Turns the middle of an item into a point on the screen. The item {96, 70, 116, 150} has its
  // middle at v 106, h 110, which the alert's corner at 80, 80 moves to v 186, h 190.
  auto click = [&](Rect item) {
    host.Click(Point{int16_t(alertBounds.top + (item.top + item.bottom) / 2),
                     int16_t(alertBounds.left + (item.left + item.right) / 2)});
  };
  // Each event is queued before the call, because DoMyAlert returns only once the alert has been
  // answered.
  host.KeyDown(kVK_Return, kReturnCharCode);
  EXPECT_EQ(DoMyAlert(180, 13702), 1);
  // Escape picks item 2, which is answered as 3; the click below hits item 3, answered as 2.
  host.KeyDown(kVK_Escape, kEscapeCharCode);
  EXPECT_EQ(DoMyAlert(170, 13702), 3);
  click(Rect{96, 70, 116, 150});
  EXPECT_EQ(DoMyAlert(175, 13702), 2);
  host.KeyDown(kVK_Return, kReturnCharCode);
  EXPECT_EQ(DoMyAlert(250, 0), 1);
  gAlertResponder = saved;
  EXPECT_EQ(GetWindowList(), nullptr);
}

}  // namespace
