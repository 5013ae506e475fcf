// The preferences dialog on the headless host: its pages bound to the
// preferences record, live updates of the open windows, revert and save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "TestSupport.h"
#include "app/AppCommands.h"
#include "app/AppQuickDraw.h"
#include "app/BoardPrefs.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CPrefs.h"
#include "app/Prefs.h"
#include "chess/FormatPrefs.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "database/DatabaseHooks.h"
#include "framework/CControl.h"
#include "framework/CPane.h"
#include "framework/CPrefsFile.h"
#include "framework/CRadioGroupPane.h"
#include "framework/Commands.h"
#include "framework/widgets/CColorBlock.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CIntegerText.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"

namespace {

enum : uint8_t { kLeftArrow = 123, kRightArrow = 124 };

// Each test gets a GameSession of its own, but gPrefsDoc and CPrefs::currentItem are globals that
// outlive it, so the fixture has to clean both up.
class PrefsDialogTest : public ::testing::Test {
 protected:
  GameSession g;

  // A test may end with the dialog still open. It is cancelled here, while g still exists, and the
  // steps are run so the close finishes. Without the reset of currentItem the next test would open
  // on this test's last page.
  void TearDown() override {
    if (gPrefsDoc) gPrefsDoc->DoCommand(cmdCancel);
    g.session.RunSteps();
    CPrefs::currentItem = 0;
  }

  // The null check is an EXPECT because the ASSERT macros only compile in functions returning
  // void, and this one hands back the dialog.
  CPrefs* Open(int16_t page) {
    g.session.app->DoCommand(kCmdPreferences);
    g.session.RunSteps();
    EXPECT_NE(gPrefsDoc, nullptr);
    Page(page);
    return gPrefsDoc;
  }
  // Shows a page (1 to 6) as the page pop-up does.
  void Page(int16_t page) {
    // The value alone is not relied on to turn the page: command 7000 is sent as well, and then
    // the steps run so that the new page is in place before a test looks at it.
    gPrefsDoc->pagePopup->SetValue(page);
    gPrefsDoc->DoCommand(7000);
    g.session.RunSteps();
  }
  // Null both for an item that is missing and for one that is not a CControl, such as a number
  // field, so callers check before use.
  CControl* Control(int16_t item) { return dynamic_cast<CControl*>(gPrefsDoc->Item(item)); }
  // A failed ASSERT leaves only this helper, not the calling test. Tests read the record straight
  // after it, so a control has to store its setting from SetValue alone, with no ProcessValues.
  void Choose(int16_t item, int16_t value) {
    ASSERT_NE(Control(item), nullptr) << item;
    Control(item)->SetValue(value);
  }
  // Str255 holds its length in byte 0 and the characters after it, hence text + 1.
  std::string ItemText(CPopMenu* popup, int16_t item) {
    Str255 text;
    GetMenuItemText(popup->popupMenu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  // Menu items count from 1, so the loop includes the count itself. Dividers come back too, as
  // "-".
  std::vector<std::string> Items(CPopMenu* popup) {
    std::vector<std::string> items;
    for (int16_t i = 1; i <= CountMenuItems(popup->popupMenu); ++i) items.push_back(ItemText(popup, i));
    return items;
  }
  // A copy, so that a later change to the live record cannot alter it. With two pointers the
  // braces pick the vector's range constructor, not a list of two bytes.
  static std::vector<uint8_t> Record() { return {gPrefsPtr, gPrefsPtr + kPrefsRecordSize}; }
};

// The check boxes of every page and the setting and bits each one switches.
struct SwitchCase {
  int16_t page;
  int16_t item;
  // Byte offset of a 16-bit field in the preferences record, in memory order.
  int32_t offset;
  uint16_t bits;  // 0xFFFF: the whole field, 0 or 1
};
// Several rows share one field: 944 holds nine boxes in bits 0x1 to 0x100, 992 ten in 0x1 to
// 0x200, and 526 and 1040 use the same six masks. A check box is covered by the switch test only
// if it has a row here. 7114 has none because it stores 3600 rather than 1.
constexpr SwitchCase kSwitches[] = {
    {1, 7101, 336, 0xFFFF}, {1, 7102, 384, 0xFFFF}, {1, 7103, 374, 0xFFFF}, {1, 7104, 338, 0xFFFF},
    {1, 7105, 378, 0xFFFF}, {1, 7106, 362, 0xFFFF}, {1, 7107, 340, 0xFFFF}, {1, 7108, 346, 0xFFFF},
    {1, 7111, 386, 0xFFFF}, {1, 7112, 350, 0xFFFF}, {1, 7113, 352, 0xFFFF}, {1, 7115, 388, 0xFFFF},
    {1, 7116, 348, 0xFFFF}, {1, 7117, 356, 0xFFFF}, {2, 7219, 504, 0xFFFF}, {2, 7220, 506, 0xFFFF},
    {2, 7221, 530, 0xFFFF}, {2, 7228, 526, 0x4000}, {2, 7230, 526, 0x40},   {2, 7231, 526, 0x200},
    {2, 7232, 526, 0x800},  {2, 7233, 526, 0x1000}, {2, 7234, 526, 0x400},  {2, 7235, 532, 0xFFFF},
    {3, 7303, 882, 0xFFFF}, {3, 7304, 912, 0xFFFF}, {3, 7305, 908, 0xFFFF}, {3, 7306, 886, 0xFFFF},
    {3, 7307, 904, 0xFFFF}, {3, 7308, 896, 0xFFFF}, {3, 7309, 906, 0xFFFF}, {3, 7310, 910, 0xFFFF},
    {3, 7311, 890, 0xFFFF}, {4, 7403, 944, 0x1},    {4, 7404, 944, 0x2},    {4, 7405, 944, 0x4},
    {4, 7406, 944, 0x8},    {4, 7407, 944, 0x10},   {4, 7408, 944, 0x20},   {4, 7409, 944, 0x40},
    {4, 7410, 944, 0x80},   {4, 7411, 944, 0x100},  {5, 7503, 992, 0x1},    {5, 7504, 992, 0x2},
    {5, 7505, 992, 0x4},    {5, 7508, 992, 0x8},    {5, 7509, 992, 0x10},   {5, 7512, 992, 0x20},
    {5, 7513, 992, 0x40},   {5, 7514, 992, 0x80},   {5, 7515, 992, 0x100},  {5, 7516, 992, 0x200},
    {6, 7610, 1050, 0xFFFF}, {6, 7613, 1056, 0xFFFF}, {6, 7625, 1040, 0x4000}, {6, 7627, 1040, 0x40},
    {6, 7628, 1040, 0x200}, {6, 7629, 1040, 0x800}, {6, 7630, 1040, 0x1000}, {6, 7631, 1040, 0x400},
    {6, 7632, 1052, 0xFFFF},
};

// The numbers and pop-ups: the setting, the value written and what the
// control then shows.
struct ValueCase {
  int16_t page;
  int16_t item;
  int32_t offset;
  // The whole field as put into the record, including bits that belong to other controls.
  int16_t stored;
  // For a number field the number itself. For a pop-up the stored part plus 1, since menu items
  // start at 1.
  int16_t shown;
};
// In the row for 7227 only the low bits of 0x4202 count: they hold 2, so item 3 shows. For 7603
// the value sits in bits 2 to 4, so 3 << 2 shows as item 4.
constexpr ValueCase kValues[] = {
    {1, 7119, 358, 240, 240}, {2, 7225, 10, 18, 18},    {2, 7227, 526, 0x4202, 3}, {3, 7301, 880, 2, 3},
    {3, 7302, 902, 1, 2},     {3, 7313, 898, 250, 250}, {3, 7314, 918, 2, 3},      {6, 7603, 1040, 3 << 2, 4},
    {6, 7605, 1048, 14, 14},  {6, 7609, 1044, 1, 2},    {6, 7616, 1060, 3, 4},     {6, 7617, 1062, 36, 36},
    {6, 7622, 1046, 9, 9},    {6, 7624, 1040, 2, 3},
};

// The cast is unchecked, so the caller must know that the view is a CIntegerText. The limits span
// all of int16_t, so they do not narrow the number being checked.
int16_t IntegerShown(CView* view) { return int16_t(static_cast<CIntegerText*>(view)->GetIntValue(-32768, 32767)); }

// Works on one full record: every box is first seen on, then each is switched off, the record
// compared byte by byte with its state before, and the box switched on again.
TEST_F(PrefsDialogTest, EverySwitchShowsAndSetsItsOwnSettingAndBitsOnly) {
  // Every switch on (each bit alone in a field of others set, the style
  // pop-ups of 1040 on their fourth and fifth items), then shown.
  constexpr int16_t kAllBits = 0x7FFF, kExportBits = 0x7FF3;
  // 0x7FF3 holds 3 in its two low bits and 4 in bits 2 to 4, which are items 4 and 5 of the two
  // pop-ups. 0x7FFF would put 7 in bits 2 to 4. The result depends on the field, not on the single
  // bit, so rows sharing a field write the same value and their order does not matter.
  auto full = [](const SwitchCase& c) { return int16_t(c.bits == 0xFFFF ? 1 : c.offset == 1040 ? kExportBits : kAllBits); };
  for (const SwitchCase& c : kSwitches) SetRecordShort(gPrefsPtr, c.offset, full(c));
  Open(1);
  // Every page is shown once before its items are looked up, so no lookup depends on a page that
  // has not been visited.
  for (int16_t page = 1; page <= 6; ++page) Page(page);
  for (const SwitchCase& c : kSwitches) {
    ASSERT_NE(Control(c.item), nullptr) << c.item;
    EXPECT_EQ(Control(c.item)->GetValue(), 1) << c.item;
  }
  // Each switched off alone takes its own bits and nothing else.
  for (const SwitchCase& c : kSwitches) {
    const std::vector<uint8_t> before = Record();
    Choose(c.item, 0);
    const std::vector<uint8_t> after = Record();
    // For 7404 this is 0x7FFF & ~0x2 = 0x7FFD; for 7627 it is 0x7FF3 & ~0x40 = 0x7FB3. A plain 0
    // or 1 field simply becomes 0.
    const auto expected = int16_t(c.bits == 0xFFFF ? 0 : full(c) & ~c.bits);
    EXPECT_EQ(RecordShort(after.data(), c.offset), expected) << c.item;
    for (int32_t at = 0; at < kPrefsRecordSize; ++at) {
      // The field's own two bytes were checked by value just above. Every other byte must be as
      // before, and the ASSERT stops at the first stray one instead of reporting each.
      if (at == c.offset || at == c.offset + 1) continue;
      ASSERT_EQ(before[size_t(at)], after[size_t(at)]) << c.item << " @" << at;
    }
    // Switching the box back on restores the full record, which the expected value of every later
    // row is computed from.
    Choose(c.item, 1);
    EXPECT_EQ(RecordShort(gPrefsPtr, c.offset), RecordShort(before.data(), c.offset)) << c.item;
  }
}

TEST_F(PrefsDialogTest, NumbersAndPopupsShowTheirSettingAndStoreItBack) {
  // Stored before the dialog opens, so what the controls show has to come from the record.
  for (const ValueCase& c : kValues) SetRecordShort(gPrefsPtr, c.offset, c.stored);
  // The loop wrote 1040 twice and left only the last row's value. Both parts together give 14: 3
  // in bits 2 to 4 and 2 below them.
  SetRecordShort(gPrefsPtr, 1040, (3 << 2) | 2);  // the two pop-ups of 1040 share the field
  Open(1);
  for (int16_t page = 1; page <= 6; ++page) {
    Page(page);
    // A picture of each page to look at; no check reads it.
    g.session.host.SnapshotPort(gPrefsDoc->GetWindow()->GetMacPort(), g.home.root + "/page-" + std::to_string(page) + ".png");
  }
  for (const ValueCase& c : kValues) {
    CView* view = gPrefsDoc->Item(c.item);
    ASSERT_NE(view, nullptr) << c.item;
    // Number fields are read as integers, everything else through the control's value.
    const int16_t shown = dynamic_cast<CIntegerText*>(view) ? IntegerShown(view) : Control(c.item)->GetValue();
    EXPECT_EQ(shown, c.shown) << c.item;
  }
  // Out-of-range numbers are held to their range; pop-ups store value - 1.
  static_cast<CIntegerText*>(gPrefsDoc->Item(7225))->SetIntValue(99);
  static_cast<CIntegerText*>(gPrefsDoc->Item(7313))->SetIntValue(0);
  Choose(7301, 4);
  Choose(7603, 2);
  // Takes the numbers set in the fields over into the record; the checks below depend on it.
  gPrefsDoc->ProcessValues();
  EXPECT_EQ(GetPref(kPrefNotationSize), 24);
  EXPECT_EQ(GetPref(898), 1);
  EXPECT_EQ(GetPref(880), 3);
  // The field was 14. Item 2 puts 1 into bits 2 to 4, giving 4, and the 2 in the low bits stays,
  // so 6 is expected.
  EXPECT_EQ(GetPref(1040), (1 << 2) | 2) << "bits 2-4 only";
}

TEST_F(PrefsDialogTest, SoundOwnNameAndTheDuplicatesFirstBox) {
  // Only the bit of 7404 is set. A box for 7403 that tested the whole field for non-zero would
  // wrongly show as on.
  SetRecordShort(gPrefsPtr, 944, 0x2);
  Open(4);
  EXPECT_EQ(Control(7403)->GetValue(), 0) << "the box shows its real bit";
  Page(1);
  // This box stores a number, not a flag: 3600 when on and 0 when off.
  Choose(7114, 1);
  EXPECT_EQ(GetPref(354), 3600);
  Choose(7114, 0);
  EXPECT_EQ(GetPref(354), 0);
  const std::string name = "Alexandrina Philippa Montgomery-Smythe";  // 38 characters
  auto* field = static_cast<CDialogText*>(gPrefsDoc->Item(7110));
  field->SetTextPtr(name.data(), int32_t(name.size()));
  gPrefsDoc->ProcessValues();
  // The block at 400 is 32 bytes long and is read as a C string, so 31 of the 38 characters fit
  // before the closing zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(gPrefsPtr + 400)), name.substr(0, 31));
}

TEST_F(PrefsDialogTest, GlideSpeedsShowTheNearestButtonAndStoreItsSpeed) {
  struct Case {
    int16_t percent;
    int16_t button;
  };
  // The cases come in pairs on either side of each limit: above 160 is 7214, above 120 is 7215,
  // above 90 is 7216, above 70 is 7217, and the rest is 7218.
  for (const Case& c : {Case{200, 7214}, Case{161, 7214}, Case{160, 7215}, Case{121, 7215}, Case{120, 7216},
                        Case{91, 7216}, Case{90, 7217}, Case{71, 7217}, Case{70, 7218}, Case{0, 7218}}) {
    SetPref(kPrefGlidePercent, c.percent);
    Open(2);
    auto* group = static_cast<CRadioGroupPane*>(gPrefsDoc->Item(7213));
    EXPECT_EQ(group->GetStationID(), c.button) << c.percent;
    gPrefsDoc->ProcessValues();
    // 161 lights the button that stands for 180. Merely showing and processing the page must not
    // round the user's 161 to that speed.
    EXPECT_EQ(GetPref(kPrefGlidePercent), c.percent) << "an untouched speed stays";
    // Closed in every round, so that the next Open reads the new speed from the record.
    gPrefsDoc->DoCommand(cmdCancel);
    g.session.RunSteps();
  }
  SetPref(kPrefGlidePercent, 90);
  Open(2);
  // 90 already shows as 7217, so another button is picked first to make the later pick of 7217 a
  // real change. That one then stores its own 80, not the 90 the dialog opened with.
  static_cast<CRadioGroupPane*>(gPrefsDoc->Item(7213))->SetStationID(7214);
  EXPECT_EQ(GetPref(kPrefGlidePercent), 180);
  static_cast<CRadioGroupPane*>(gPrefsDoc->Item(7213))->SetStationID(7217);
  EXPECT_EQ(GetPref(kPrefGlidePercent), 80);
}

TEST_F(PrefsDialogTest, ColourBoxesFollowTheBoardStyle) {
  Open(2);
  // The order matters: enabled[k] in the cases below belongs to boxes[k].
  const int16_t boxes[] = {7204, 7205, 7208, 7209, 7207};  // pieces, squares, border
  struct Case {
    int16_t value;
    bool enabled[5];
  };
  // Item 1 leaves all five boxes usable, item 2 shuts off only 7209, and items 4 and 7 keep just
  // the two piece boxes.
  for (const Case& c : {Case{1, {true, true, true, true, true}}, Case{2, {true, true, true, false, true}},
                        Case{4, {true, true, false, false, false}}, Case{7, {true, true, false, false, false}}}) {
    Choose(7206, c.value);
    EXPECT_EQ(GetPref(kPrefBoardStyle), c.value - 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(gPrefsDoc->Item(boxes[k])->GetWantsClicks(), c.enabled[k]) << c.value;
  }
  int16_t icon = 0;
  GetItemIcon(gPrefsDoc->boardStylePopup->popupMenu, 4, &icon);
  EXPECT_EQ(icon, 27);
}

TEST_F(PrefsDialogTest, ColoursShowAtOnceInTheGameWindowsAndCancelPutsThemBack) {
  // Style 0 is the first pop-up item, where all colour boxes are usable. The pixel check below
  // needs the dark squares drawn in the plain stored colour.
  SetPref(kPrefBoardStyle, 0);
  CGameDoc* doc = g.NewGame();
  ASSERT_NE(doc, nullptr);
  // d4 is a dark square and empty in a new game, so the pixel shows the square and not a piece.
  const Point d4 = GameSession::SquarePoint(doc->GameWindow(), SquareNamed("d4"));
  const uint32_t dark = ScreenPixel(d4.h, d4.v);
  const RGBColor stored = PrefColor(kPrefDarkSquareColor);
  // RGBColor has 16 bits a channel and the screen pixel 8, so the high byte of each goes into
  // 0xRRGGBB: a red of 0xFFFF becomes 0xFF0000.
  EXPECT_EQ(dark, uint32_t((stored.red >> 8) << 16 | (stored.green >> 8) << 8 | stored.blue >> 8));

  Open(2);
  // ScreenPixel reads the screen as it appears, so the dialog must not lie over d4.
  gPrefsDoc->GetWindow()->Move(640, 100);
  g.session.RunSteps();
  const RGBColor red{0xFFFF, 0, 0};
  static_cast<CColorBlock*>(gPrefsDoc->Item(7209))->SetColor(&red, true);
  g.session.RunSteps();
  EXPECT_EQ(ScreenPixel(d4.h, d4.v), 0xFF0000u) << "the board shows the colour while the dialog is up";
  g.session.host.SnapshotScreen(g.home.root + "/red-squares.png");

  gPrefsDoc->DoCommand(cmdCancel);
  g.session.RunSteps();
  EXPECT_EQ(gPrefsDoc, nullptr);
  EXPECT_EQ(ScreenPixel(d4.h, d4.v), dark);
  // Cancel has to restore the record as well as the picture; the pixel alone would not prove it.
  EXPECT_EQ(PrefColor(kPrefDarkSquareColor).red, stored.red);
}

// 'PREF' 128 of the preferences file replaced behind the program's back by
// a copy marked in a reserved byte: the mark stays unless the record is
// written again.
class StoredRecordMark {
 public:
  // An offset into the stored record that no dialog control in these tests writes, so only a
  // rewrite of the whole resource can remove the mark.
  static constexpr int32_t kReserved = 1300;
  // All the work happens on construction. Only the file is marked, not the record in memory, so
  // the next real save writes an unmarked record over it. The handle stays the caller's after both
  // calls and is disposed here.
  StoredRecordMark() {
    Handle stored = gPrefsFile->ReadResource('PREF', 128);
    EXPECT_NE(stored, nullptr);
    (*stored)[kReserved] = 0x5A;
    gPrefsFile->WriteResource(stored, 'PREF', 128);
    DisposeHandle(stored);
  }
  // Reads the file afresh on each call. A missing resource counts as not marked.
  static bool Present() {
    Handle stored = gPrefsFile->ReadResource('PREF', 128);
    const bool marked = stored && (*stored)[kReserved] == 0x5A;
    if (stored) DisposeHandle(stored);
    return marked;
  }
};

TEST_F(PrefsDialogTest, OKWritesTheRecordOnlyWhenSomethingChanged) {
  // Saved first, so the file holds a record to mark and the unsaved values of a first start do not
  // count as a change in the first block.
  g.session.app->SavePrefs();
  {
    StoredRecordMark mark;
    Open(2);
    // Showing a page fills its controls, and that alone must not count as an edit.
    for (int16_t page = 1; page <= 6; ++page) Page(page);
    gPrefsDoc->DoCommand(cmdOK);
    g.session.RunSteps();
    EXPECT_EQ(gPrefsDoc, nullptr);
    EXPECT_TRUE(StoredRecordMark::Present()) << "nothing changed: no 'PREF' written";
  }
  {
    StoredRecordMark mark;
    // Made before the dialog opens and not through it, so OK may not judge by the dialog's own
    // edits alone.
    SetPref(kPrefNewGameAtStart, int16_t(!GetPref(kPrefNewGameAtStart)));  // changed by other code
    Open(1);
    gPrefsDoc->DoCommand(cmdOK);
    g.session.RunSteps();
    EXPECT_FALSE(StoredRecordMark::Present()) << "another change still goes to the file";
  }
  {
    // Marked anew, since the save in the block above wiped the mark.
    StoredRecordMark mark;
    Open(3);
    Choose(7306, !Control(7306)->GetValue());
    gPrefsDoc->DoCommand(cmdOK);
    g.session.RunSteps();
    EXPECT_FALSE(StoredRecordMark::Present());
    EXPECT_FALSE(gPrefsFile->dirty);
  }
}

TEST_F(PrefsDialogTest, ArrowKeysStepThroughThePagesAndTheDialogReopensOnTheLastOne) {
  Open(6);
  // The pop-up needs the keyboard focus for the arrow keys to reach it.
  gPrefsDoc->pagePopup->BecomeGopher(true);
  // Right from page 6 wraps to page 1, and left from page 1 wraps back to 6.
  g.Key(kRightArrow, 0x1D);
  EXPECT_EQ(gPrefsDoc->pagePopup->GetValue(), 1);
  EXPECT_TRUE(gPrefsDoc->pages[0]->IsVisible());
  EXPECT_FALSE(gPrefsDoc->pages[5]->IsVisible());
  g.Key(kLeftArrow, 0x1C);
  EXPECT_EQ(gPrefsDoc->pagePopup->GetValue(), 6);
  // Three presses from page 6 pass 5 and 4 and end on 3, and currentItem has to follow.
  g.Key(kLeftArrow, 0x1C, 3);
  EXPECT_EQ(CPrefs::currentItem, 3);
  gPrefsDoc->DoCommand(cmdCancel);
  g.session.RunSteps();
  // The first round finds page 3, kept through the Cancel. It then moves to page 1 and closes, and
  // the second round finds that. Open is not used because it would choose the page itself.
  for (int16_t page : {3, 1}) {
    g.session.app->DoCommand(kCmdPreferences);
    g.session.RunSteps();
    ASSERT_NE(gPrefsDoc, nullptr);
    EXPECT_EQ(gPrefsDoc->pagePopup->GetValue(), page);
    EXPECT_NE(gPrefsDoc->pages[page - 1], nullptr);
    Page(1);
    gPrefsDoc->Close(false);
    g.session.RunSteps();
  }
}

TEST_F(PrefsDialogTest, PieceSetsAndChessFontsFillThePiecesPopup) {
  Open(2);
  const std::vector<std::string> items = Items(gPrefsDoc->pieceSetPopup);
  const std::vector<std::string> expected = {"Standard", "Classic", "Modern", "-", "Vyx Chess", "Vyx Figurine"};
  EXPECT_EQ(items, expected);
  // Item numbers count the divider: the sets are 1 to 3, "-" is 4, and the fonts are 5 and 6.
  Choose(7203, 6);
  Str255 name;
  PrefPieceSet(name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Vyx Figurine");
  EXPECT_EQ(PrefPieceCharacter(6), 'K') << "the font's map came with it";
  Choose(7203, 2);
  PrefPieceSet(name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Classic");
  gPrefsDoc->DoCommand(cmdOK);
  g.session.RunSteps();
  Open(2);
  EXPECT_EQ(gPrefsDoc->pieceSetPopup->GetValue(), 2) << "the chosen set is shown again";
}

}  // namespace

// A mapping file of the Tools folder takes the place of the built-in maps;
// the user's Piece Sets folder adds its sets.
TEST(PrefsDialogFoldersTest, TheToolsMappingFileAndBothPieceSetsFolders) {
  namespace fs = std::filesystem;
  TempHome home;
  AppSession session(home);
  {
    std::ofstream mappings(session.appFolder + "/Tools/Font Mappings", std::ios::binary);
    // A font name ended by a return, then 27 characters: the twelve piece letters twice, each time
    // led by a blank, and a final @.
    mappings << "DejaVu Serif\r" << " PRNBQKprnbqk PRNBQKprnbqk@";
  }
  // The mapping file has to be in place before the start, which is why this test builds its
  // session by hand rather than through GameSession.
  session.Start();
  const fs::path userSets = fs::path(home.Data()) / "Vyxboard" / "Piece Sets";
  fs::create_directories(userSets);
  // A copy of a shipped set under a new name, added after the start but before the dialog opens,
  // so the list must take in sets found by then.
  fs::copy_file(fs::path(session.appFolder) / "Tools" / "Piece Sets" / "Classic", userSets / "Mine");
  session.app->DoCommand(kCmdPreferences);
  session.RunSteps();
  ASSERT_NE(gPrefsDoc, nullptr);
  gPrefsDoc->pagePopup->SetValue(6);
  gPrefsDoc->DoCommand(7000);
  gPrefsDoc->pagePopup->SetValue(2);
  gPrefsDoc->DoCommand(7000);
  std::vector<std::string> pieces, diagrams;
  for (auto [popup, out] : {std::pair{gPrefsDoc->pieceSetPopup, &pieces}, std::pair{gPrefsDoc->diagramFontPopup, &diagrams}})
    for (int16_t i = 1; i <= CountMenuItems(popup->popupMenu); ++i) {
      Str255 text;
      GetMenuItemText(popup->popupMenu, i, text);
      out->emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
    }
  EXPECT_EQ(pieces, (std::vector<std::string>{"Standard", "Classic", "Modern", "Mine", "-", "DejaVu Serif"}));
  EXPECT_EQ(diagrams, std::vector<std::string>{"DejaVu Serif"});
  gPrefsDoc->DoCommand(cmdCancel);
  session.RunSteps();
  EXPECT_TRUE(session.Quit());
  // There is no fixture here to reset the static page number for the tests that follow.
  CPrefs::currentItem = 0;
}

// The question before a rebuild, asked when the setting says so.
TEST(RebuildDialogTest, AsksBeforeARebuildAndKeepsTheChosenSettings) {
  GameSession g;
  SetPref(896, 1);
  SetPref(906, 0);
  // These are the reverse of the 1 and 0 stored in 896 and 906. A refusal must leave the record
  // alone and an acceptance must turn both fields over, so either mistake shows.
  bool posIndex = false, openingFile = true;
  // The keys are queued before the call, because the question is answered inside it and it returns
  // only with the result: 101 for Escape, 100 for Return.
  g.session.host.KeyDown(kVK_Escape, 0x1B);
  g.session.host.KeyUp(kVK_Escape, 0x1B);
  EXPECT_EQ(gDatabaseHooks.rebuildDialog(60007, posIndex, openingFile), 101);
  EXPECT_EQ(GetPref(896), 1);
  EXPECT_EQ(GetPref(906), 0);
  g.session.host.KeyDown(kVK_Return, '\r');
  g.session.host.KeyUp(kVK_Return, '\r');
  EXPECT_EQ(gDatabaseHooks.rebuildDialog(60007, posIndex, openingFile), 100);
  EXPECT_EQ(GetPref(896), 0);
  EXPECT_EQ(GetPref(906), 1);

  // A database without an index asks first; refused, it stays closed.
  SetPref(904, 1);
  // A copy in the test's own folder, so the index built below does not touch the fixture.
  const std::string path = g.CopyFixture("engine-games.pgn", "games.pgn");
  g.session.host.KeyDown(kVK_Escape, 0x1B);
  g.session.host.KeyUp(kVK_Escape, 0x1B);
  EXPECT_EQ(CaughtCode([&] { g.OpenDatabase(path); }), 1) << "the silent failure of a refusal";
  g.session.host.KeyDown(kVK_Return, '\r');
  g.session.host.KeyUp(kVK_Return, '\r');
  // The same path again, now with Return waiting, goes through and yields an index with games in
  // it.
  CDatabase* db = g.OpenDatabase(path);
  ASSERT_NE(db, nullptr);
  EXPECT_GT(db->gameIndex->nGames, 0);
}

// Open when the program quits, the dialog comes back at the next start,
// with the record as it was before the dialog's unsaved changes.
TEST(PrefsDialogMemoryTest, TheDialogOpenAtQuitReopensAtTheNextStart) {
  TempHome home;
  // Page 1 holds 7106, the box changed below, so the dialog must open there.
  CPrefs::currentItem = 1;
  {
    AppSession session(home);
    session.Start();
    session.app->DoCommand(kCmdPreferences);
    session.RunSteps();
    ASSERT_NE(gPrefsDoc, nullptr);
    static_cast<CControl*>(gPrefsDoc->Item(7106))->SetValue(!GetPref(362));
    // Read after the click, so this is the changed value. The field is 0 or 1, so differing from
    // it later means the old value is back.
    const int16_t unsaved = GetPref(362);
    EXPECT_TRUE(session.Quit());
    EXPECT_EQ(gPrefsDoc, nullptr);
    // Uses the same home, so it starts from the files the first session left. No preferences
    // command is sent to it: the dialog has to come back by itself.
    AppSession next(home);
    next.Start();
    next.RunSteps();
    ASSERT_NE(gPrefsDoc, nullptr) << "reopened";
    EXPECT_NE(GetPref(362), unsaved) << "quitting is no OK";
    EXPECT_TRUE(next.Quit());
  }
  CPrefs::currentItem = 0;
}
