/*
 * Checks Mac alerts from the bytes of their 'ALRT' and 'DITL' resources to the item number that
 * the caller gets back. Parsing and marker substitution are tested directly on byte vectors, and
 * drawing on an AlertWindow built by hand. The remaining tests open resources, queue keys and
 * clicks on the host, and only then call Alert or one of its variants, since the call returns only
 * when the alert is over. The ParamText strings, the window list and the host's input queue
 * outlast a single call, so the fixture and the tests reset or check them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AlertBytes.h"
#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/dialogs/AlertWindow.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/KeyCodes.h"

namespace {

// Rect lists top, left, bottom, right, so the window is 240 wide and 100 high in its own
// coordinates.
constexpr Rect kAlertBounds{60, 40, 160, 280};  // global
constexpr Rect kOK{70, 160, 90, 230};           // local
constexpr Rect kCancel{70, 80, 90, 150};
constexpr Rect kText{10, 60, 50, 230};

// Order matters: item numbers count from 1, so OK is item 1 and Cancel item 2. The 0x80 bit marks
// the text as disabled and is not part of its kind.
const std::vector<ItemBytes> kTwoButtons = {
    {kButtonDialogItem, kOK, "OK"},
    {kButtonDialogItem, kCancel, "Cancel"},
    {kStaticTextDialogItem | 0x80, kText, "^0 of ^1: ^2^3^4"},
    {kIconDialogItem, Rect{10, 20, 42, 52}, IconData(128)},
};

std::string Text(const unsigned char* pascal) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

std::vector<unsigned char> Pascal(const std::string& text) {
  // Fills every byte with the length, then the copy overwrites all but the first. The length must
  // fit in a byte, so texts may have at most 255 characters.
  std::vector<unsigned char> out(text.size() + 1, uint8_t(text.size()));
  std::memcpy(out.data() + 1, text.data(), text.size());
  return out;
}

void SetParams(const char* p0, const char* p1, const char* p2, const char* p3) {
  // The temporary vectors live until the full expression ends, so the four pointers stay valid for
  // the whole call.
  ParamText(Pascal(p0).data(), Pascal(p1).data(), Pascal(p2).data(), Pascal(p3).data());
}

// Gives the middle of an item in screen coordinates. For kOK that is v = 60 + (70 + 90) / 2 = 140
// and h = 40 + (160 + 230) / 2 = 235.
Point Global(const Rect& local) {
  return Point{int16_t(kAlertBounds.top + (local.top + local.bottom) / 2),
               int16_t(kAlertBounds.left + (local.left + local.right) / 2)};
}

class AlertsTest : public DisplayTest {
 protected:
  ResFiles files;

  void SetUp() override {
    DisplayTest::SetUp();
    // The texts are global, so without this a test could see markers replaced by strings from an
    // earlier one.
    SetParams("", "", "", "");
  }
  void TearDown() override {
    // An EXPECT rather than an ASSERT, so the cleanup below still runs when a window was left
    // open.
    EXPECT_EQ(GetWindowList(), nullptr);  // every alert took its window away
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }

  // The item list gets the same ID as the alert, which the template refers to. The stages word
  // holds four bits per stage, the first stage lowest: the top bit makes item 2 the default, the
  // next shows the alert, and the low two count beeps. 0x5555 thus gives item 1, shown, with one
  // beep at every stage.
  void OpenAlert(int16_t id, const std::vector<ItemBytes>& items, uint16_t stages = 0x5555) {
    files.Open("alerts", {{'ALRT', id, AlertBytes(kAlertBounds, id, stages)}, {'DITL', id, ItemListBytes(items)}});
  }
  void Press(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0) {
    host.KeyDown(keyCode, charCode, modifiers);
    host.KeyUp(keyCode, charCode, modifiers);
  }
};

TEST(ParamSubstitute, ReplacesTheFourMarkersOnly) {
  ParamText(Pascal("a").data(), nullptr, Pascal("ccc").data(), Pascal("").data());
  const std::string long250(250, 'x');
  struct Case {
    std::string pattern, text;
  };
  // A caret without a digit from 0 to 3 after it is kept, and the scan goes on at the next
  // character, so "^^0" becomes "^a". The last case would need 250 + 3 + 3 = 256 characters and is
  // cut to the 255 that a Str255 holds.
  const Case cases[] = {
      {"^0 and ^4", "a and ^4"}, {"[^1][^2][^3]", "[][ccc][]"}, {"end ^", "end ^"},
      {"^^0", "^a"},             {"no markers", "no markers"}, {long250 + "^2^2", long250 + "ccccc"},
  };
  for (const Case& c : cases) {
    Str255 text;
    ParamSubstitute(Pascal(c.pattern).data(), text);
    EXPECT_EQ(Text(text), c.text) << c.pattern;
  }
}

TEST(ItemList, ReadsButtonsTextsAndIconsAndRefusesDamage) {
  std::vector<uint8_t> good = ItemListBytes(kTwoButtons);
  std::vector<DialogItem> items;
  ASSERT_TRUE(ParseItemList(good.data(), good.size(), &items));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].kind, kButtonDialogItem);
  EXPECT_EQ(Text(items[1].text), "Cancel");
  EXPECT_EQ(items[2].kind, kStaticTextDialogItem);
  EXPECT_EQ(items[3].resourceID, 128);
  EXPECT_TRUE(items[2].disabled);
  EXPECT_FALSE(items[1].disabled);
  EXPECT_EQ(items[3].bounds.right, 52);

  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto withByte = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  const std::vector<uint8_t> oneItem = ItemListBytes({{kButtonDialogItem, kOK, "OK"}});
  // The list starts with a two-byte count of items less one, so a 4 there claims five items where
  // four exist, and 0xFFFE means -2. Each item has a 14-byte header whose last byte is the data
  // length, hence offset 2 + 13 for the first item.
  const Damage cases[] = {
      {"no count", {0}},
      {"more items than bytes", withByte(1, 4)},
      {"negative count", {0xFF, 0xFE}},
      {"cut in a header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"cut in the data", std::vector<uint8_t>(oneItem.begin(), oneItem.end() - 1)},
      {"data longer than the list", withByte(2 + 13, 200)},
      {"inverted bounds", ItemListBytes({{kButtonDialogItem, Rect{90, 160, 70, 230}, "OK"}})},
      {"icon with three bytes", ItemListBytes({{kIconDialogItem, kOK, "abc"}})},
      {"control with one byte", ItemListBytes({{kControlDialogItem, kOK, "a"}})},
      {"picture without its ID", ItemListBytes({{kPictureDialogItem, kOK, ""}})},
  };
  for (const Damage& d : cases) EXPECT_FALSE(ParseItemList(d.bytes.data(), d.bytes.size(), &items)) << d.what;

  AlertTemplate alert;
  std::vector<uint8_t> alertBytes = AlertBytes(kAlertBounds, 7, 0x1234);
  ASSERT_TRUE(ParseAlertTemplate(alertBytes.data(), alertBytes.size(), &alert));
  EXPECT_EQ(alert.itemsID, 7);
  EXPECT_EQ(alert.stages, 0x1234);
  // A template takes 12 bytes: eight for the bounds, two for the item list's ID and two for the
  // stages. One byte less must be refused, as must a left edge beyond the right one.
  EXPECT_FALSE(ParseAlertTemplate(alertBytes.data(), alertBytes.size() - 1, &alert));
  EXPECT_FALSE(ParseAlertTemplate(AlertBytes(Rect{60, 280, 160, 40}, 7).data(), 12, &alert));
}

TEST_F(AlertsTest, WindowShowsItsTextsAndGoesWithIt) {
  SetParams("Move 12", "game 3", "illegal", ".");
  std::vector<uint8_t> bytes = ItemListBytes(kTwoButtons);
  std::vector<DialogItem> items;
  ASSERT_TRUE(ParseItemList(bytes.data(), bytes.size(), &items));
  AlertTemplate alert{kAlertBounds, 1, 0};
  {
    // The enclosing block ends this object's life before the window list is checked again. Item(3)
    // is items[2], and its "^4" stays as it is because only ^0 to ^3 are markers.
    AlertWindow shown(alert, items, 1, -1);
    ASSERT_TRUE(shown.Built());
    EXPECT_EQ(Text(shown.Item(3).text), "Move 12 of game 3: illegal.^4");
    EXPECT_EQ(Text(shown.Item(1).text), "OK");
    EXPECT_EQ(GetWindowKind(shown.Window()), kLayerWindowKind);
    EXPECT_EQ(FrontWindow(), shown.Window());
    EXPECT_EQ(shown.DefaultItem(), 1);
    ControlRef marked = nullptr;
    GetWindowDefaultButton(shown.Window(), &marked);
    ASSERT_NE(marked, nullptr);
    Str255 title;
    GetControlTitle(marked, title);
    EXPECT_EQ(Text(title), "OK");
    EXPECT_EQ(shown.CancelItem(), 2);
    shown.Draw();
    int inked = 0;
    // Probe takes h before v, the reverse of Point's order.
    for (int16_t v = kText.top; v < kText.top + 16; ++v)
      for (int16_t h = kText.left; h < kText.left + 60; ++h) inked += Probe(h, v) != kWhite;
    EXPECT_GT(inked, 20);  // the text's first letters
    EXPECT_EQ(Probe(kText.right - 2, kText.bottom - 2), kWhite);  // one short line
  }
  EXPECT_EQ(GetWindowList(), nullptr);
}

TEST_F(AlertsTest, LongTextsWrapInsideTheirBox) {
  constexpr Rect kBox{10, 20, 60, 120};
  std::vector<DialogItem> items(1);
  items[0].bounds = kBox;
  items[0].kind = kStaticTextDialogItem;
  const char kLong[] = "This move is not legal in the position on the board.";
  // The length byte doubles as the copy count, so the C string's closing zero is left out.
  items[0].text[0] = uint8_t(std::strlen(kLong));
  std::memcpy(items[0].text + 1, kLong, items[0].text[0]);
  AlertWindow shown(AlertTemplate{kAlertBounds, 1, 0}, items, 1, -1);
  ASSERT_TRUE(shown.Built());
  EXPECT_EQ(shown.DefaultItem(), 0);  // no buttons
  shown.Draw();
  // Counts pixels that are not white; bottom and right are exclusive. The limits 240 and 100 used
  // below are the window's width and height.
  auto inked = [&](int16_t top, int16_t bottom, int16_t left, int16_t right) {
    int n = 0;
    for (int16_t v = top; v < bottom; ++v)
      for (int16_t h = left; h < right; ++h) n += Probe(h, v) != kWhite;
    return n;
  };
  EXPECT_GT(inked(10, 25, 20, 120), 20);   // the first line
  EXPECT_GT(inked(30, 45, 20, 120), 20);   // the next
  EXPECT_EQ(inked(10, 60, 120, 240), 0);   // nothing right of the box
  EXPECT_EQ(inked(60, 100, 0, 240), 0);    // nor below it
}

TEST_F(AlertsTest, KeysAndClicksChooseTheirButtons) {
  OpenAlert(128, kTwoButtons);
  struct Case {
    const char* what;
    std::function<void()> script;
    int16_t item;
  };
  // Each script ends with input that closes the alert. Had an earlier step closed it, the item
  // would differ or input would be left pending. The alert's stage may advance between cases, but
  // 0x5555 makes all stages alike.
  const Case cases[] = {
      {"Return", [&] { Press(kVK_Return, kReturnCharCode); }, 1},
      {"Enter", [&] { Press(kVK_ANSI_KeypadEnter, kEnterCharCode); }, 1},
      {"click on OK", [&] { host.Click(Global(kOK)); }, 1},
      {"click on Cancel", [&] { host.Click(Global(kCancel)); }, 2},
      {"Escape", [&] { Press(kVK_Escape, kEscapeCharCode); }, 2},
      {"Command-period", [&] { Press(kVK_ANSI_Period, '.', cmdKey); }, 2},
      {"a letter, then Return",
       [&] {
         Press(kVK_ANSI_A, 'a');
         Press(kVK_Return, kReturnCharCode);
       },
       1},
      {"a click beside the alert, then Escape",
       [&] {
         host.Click(Point{200, 300});
         Press(kVK_Escape, kEscapeCharCode);
       },
       2},
      {"a press on OK released outside, then Escape",
       [&] {
         host.MouseDown(Global(kOK));
         // Separates the press from the release, which lands at h = 300, beyond the alert's right
         // edge at 280. OK must not count as chosen, so the Escape that follows decides and gives
         // 2.
         host.ScriptWait(2);
         host.MouseUp(Point{200, 300});
         Press(kVK_Escape, kEscapeCharCode);
       },
       2},
  };
  for (const Case& c : cases) {
    c.script();
    EXPECT_EQ(Alert(128), c.item) << c.what;
    EXPECT_EQ(GetWindowList(), nullptr) << c.what;
    EXPECT_EQ(host.PendingInput(), 0u) << c.what;
  }
}

TEST_F(AlertsTest, OtherWindowsKeepTheirUpdates) {
  OpenAlert(132, kTwoButtons);
  const unsigned char kNoTitle[1] = {0};
  const Rect behindBounds{180, 10, 230, 100};  // clear of the alert
  WindowRef behind = NewCWindow(nullptr, &behindBounds, kNoTitle, true, plainDBox, nullptr, false, nullptr);
  host.ScriptWait(5);  // the alert waits, with both updates pending
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Alert(132), 1);
  EventRecord e;
  // Only update events are asked for. The alert must have left this one for the other window in
  // the queue rather than consume it with its own.
  ASSERT_TRUE(GetNextEvent(updateMask, &e));
  EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), behind);
  // TearDown expects an empty window list, so this window has to go first.
  DisposeWindow(behind);
}

TEST_F(AlertsTest, TheStageChoosesTheDefaultButton) {
  // Each hex digit C is 1100: item 2 is the default, the alert is shown, and there are no beeps.
  // Return therefore gives 2 and Escape the other button, 1.
  OpenAlert(129, kTwoButtons, 0xCCCC);
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(StopAlert(129), 2);
  Press(kVK_Escape, kEscapeCharCode);
  EXPECT_EQ(NoteAlert(129), 1);
}

TEST_F(AlertsTest, EscapeDoesNothingWithoutACancelButton) {
  OpenAlert(130, {{kButtonDialogItem, kOK, "OK"}, {kStaticTextDialogItem, kText, "Done."}});
  // Both keys must be ignored. If either closed the alert, the click would still be pending at the
  // end.
  Press(kVK_Escape, kEscapeCharCode);
  Press(kVK_ANSI_Period, '.', cmdKey);
  host.ScriptWait(5);
  host.Click(Global(kOK));
  EXPECT_EQ(CautionAlert(130), 1);
  EXPECT_EQ(host.PendingInput(), 0u);
}

TEST_F(AlertsTest, MissingDamagedOrSilentAlertsAreNotShown) {
  std::vector<uint8_t> damaged = ItemListBytes(kTwoButtons);
  damaged.resize(damaged.size() - 3);
  files.Open("alerts", {{'ALRT', 140, AlertBytes(kAlertBounds, 140)},
                        {'DITL', 140, damaged},
                        {'ALRT', 141, AlertBytes(kAlertBounds, 999)},
                        {'ALRT', 142, AlertBytes(kAlertBounds, 142, 0x0000)},
                        {'DITL', 142, ItemListBytes(kTwoButtons)}});
  // No input is queued, so each call must return by itself. 140 has a list cut short, 141 names a
  // list that does not exist, 142 has stages that show nothing, and 143 has no template.
  for (int16_t id : {140, 141, 142, 143}) {
    EXPECT_EQ(Alert(id), -1) << id;
    EXPECT_EQ(GetWindowList(), nullptr) << id;
  }
}

TEST_F(AlertsTest, TheStageSoundsItsBeeps) {
  // The digits are read from the right: 6 is 0110, item 1 with two beeps, and D is 1101, item 2
  // with one. Beeps() adds up over the calls, so it goes from 2 to 3 and stays there at the third
  // stage.
  OpenAlert(131, kTwoButtons, 0x00D6);  // stage 1: two beeps; 2: one; 3: silent, not shown
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Alert(131), 1);
  EXPECT_EQ(host.Beeps(), 2);
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Alert(131), 2);  // stage 2 makes item 2 the default
  EXPECT_EQ(host.Beeps(), 3);
  EXPECT_EQ(Alert(131), -1);
  EXPECT_EQ(host.Beeps(), 3);
}

}  // namespace
