// Dialog windows built from 'DLOG', 'DITL' and 'DIFM' resources.
#include <cstring>
#include <memory>

#include "AlertBytes.h"
#include "DialogTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CBorderPane.h"
#include "framework/CButton.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CPaneBorder.h"
#include "framework/CRadioGroupPane.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "framework/widgets/CColorBlock.h"
#include "framework/widgets/CIntegerText.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/text/Fonts.h"

namespace {

using DialogBuild = DialogTest;

// Copies a Pascal string: byte 0 holds the length and the characters start at byte 1, so no
// terminator is looked for and an empty title gives an empty string.
std::string Title(CControl* control) {
  Str255 title;
  control->GetTitle(title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

std::string WindowTitle(CWindow* window) {
  Str255 title;
  window->GetTitle(title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// Looks an item up by its ID and records a failure if it is missing or no kind of button. EXPECT
// does not stop the test, so a missing item comes back as null.
CButton* ButtonItem(CDialogDir* dir, int32_t id) {
  CView* view = dir->Item(id);
  EXPECT_TRUE(view && member(view, CButton)) << id;
  return static_cast<CButton*>(view);
}

TEST_F(DialogBuild, ButtonsTakeCommandsAndTheDefault) {
  CDialogDir* dir = NewDialog(400);
  auto* window = static_cast<CDialogWindow*>(dir->GetWindow());
  ASSERT_TRUE(member(window, CDialogWindow));
  // The window is built hidden; BeginDialog is what shows it.
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(WindowTitle(window), "Keyboard");
  EXPECT_EQ(window->defaultCmd, cmdOK);
  struct Case {
    int32_t id;
    int32_t command;
    const char* title;
  };
  // Items 1 and 2 take OK and Cancel, items 3 to 5 the commands 700 to 702. Item 5 checks that an
  // empty title stays empty.
  const Case cases[] = {{1, cmdOK, "OK"}, {2, cmdCancel, "Cancel"}, {3, 700, "Save"}, {4, 701, "send"}, {5, 702, ""}};
  for (const Case& c : cases) {
    CButton* button = ButtonItem(dir, c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetClickCmd(), c.command) << c.id;
    EXPECT_EQ(Title(button), c.title) << c.id;
    EXPECT_TRUE(button->GetWantsClicks()) << c.id;
  }
  // The lookup goes by command, not by item ID: 701 belongs to item 4, and 555, which no button
  // has, gives null.
  EXPECT_EQ(window->FindButton(701), dir->Item(4));
  EXPECT_EQ(window->FindButton(555), nullptr);
  EXPECT_FALSE(dir->Item(9)->GetWantsClicks()) << "a disabled item";
  dir->Dispose();
}

// With an ID base, items 1 and 2 are neither OK nor Cancel.
TEST_F(DialogBuild, IdBaseKeepsItemsFromOkAndCancel) {
  // ID 0 gives a director without a window, whose Item finds nothing. The window is therefore
  // attached by hand before its items are added.
  CDialogDir* dir = NewDialog(0);
  auto* window = new CDialogWindow;
  dir->itsWindow = window;
  window->IDialogWindow(kDialogWIND, gDesktop, dir);
  // The base is added to each item's number, so item 1 of list 400 becomes 11 and item 3 becomes
  // 13. Item 13 still has command 700, while 11 and 12 get no command and the window no default.
  window->AddDITLItems(window, 400, 10);
  EXPECT_EQ(window->defaultCmd, 0);
  EXPECT_EQ(ButtonItem(dir, 11)->GetClickCmd(), 0);
  EXPECT_EQ(ButtonItem(dir, 12)->GetClickCmd(), 0);
  EXPECT_EQ(ButtonItem(dir, 13)->GetClickCmd(), 700);
  EXPECT_EQ(dir->Item(1), nullptr);
  dir->Dispose();
}

// The marker of digit 0 takes the parameter, copied when it was set: the
// caller's string is gone by the time the dialog is built.
TEST_F(DialogBuild, TextsTakeParametersCopiedWhenSet) {
  {
    // Four bytes hold the length and three letters. They are overwritten before being freed,
    // because freed memory could still read "Ann" and hide a kept pointer.
    auto param = std::make_unique<unsigned char[]>(4);
    std::memcpy(param.get(), "\003Ann", 4);
    ParamText(param.get(), nullptr, nullptr, nullptr);
    std::memset(param.get(), 'x', 4);
  }
  CDialogDir* dir = NewDialog(400);
  // Only the markers ^0 to ^3 stand for parameters, so ^4 stays in the text.
  EXPECT_EQ(TextOf(dir->Item(9)), "Hello Ann, not ^4");
  ParamText(nullptr, nullptr, nullptr, nullptr);
  dir->Dispose();
}

TEST_F(DialogBuild, GroupBoxHoldsItsItemsAndCaptionFitsText) {
  CDialogDir* dir = NewDialog(400);
  CView* group = dir->Item(6);
  ASSERT_TRUE(group && member(group, CBorderPane));
  CPaneBorder* border = static_cast<CPane*>(group)->GetBorder();
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->GetBorderFlags(), CPaneBorder::kBorderBox);
  CView* inside = dir->Item(8);
  ASSERT_TRUE(inside && member(inside, CCheckBox));
  // The check box sits in the group box instead of directly in the window. Its frame is converted
  // to window coordinates to show that this nesting has not moved it from 70, 20.
  EXPECT_EQ(inside->itsEnclosure, group);
  LongRect frame;
  inside->GetFrame(&frame);
  Rect inWindow;
  static_cast<CPane*>(inside)->FrameToWindR(&frame, &inWindow);
  EXPECT_EQ(inWindow.top, 70);
  EXPECT_EQ(inWindow.left, 20);

  auto* caption = static_cast<CPane*>(dir->Item(7));
  ASSERT_TRUE(member(caption, CEditText));
  // The caption belongs to the window, not to the group box it labels.
  EXPECT_EQ(caption->itsEnclosure, dir->GetWindow());
  dir->GetWindow()->Prepare();
  // StringWidth measures in the current port's font, so font, size and face are set first. The
  // caption is expected to be as wide as its five letters plus 3 pixels, whatever width that font
  // gives.
  TextFont(0);
  TextSize(0);
  TextFace(0);
  EXPECT_EQ(caption->width, StringWidth(reinterpret_cast<const unsigned char*>("\005Group")) + 3);
  Boolean editable, selectable, stylable;
  static_cast<CEditText*>(caption)->GetSpecification(&editable, &selectable, &stylable);
  EXPECT_FALSE(editable || selectable || stylable);
  dir->Dispose();
}

TEST_F(DialogBuild, RadioGroupInferredAroundItsButtons) {
  CDialogDir* dir = NewDialog(401);
  CView* group = dir->Item(2);
  ASSERT_TRUE(group && member(group, CRadioGroupPane));
  EXPECT_EQ(static_cast<CPane*>(group)->GetBorder()->GetBorderFlags(), CPaneBorder::kBorderBox);
  CButton* alpha = ButtonItem(dir, 3);
  CButton* beta = ButtonItem(dir, 4);
  ASSERT_TRUE(member(alpha, CRadioControl) && member(beta, CRadioControl));
  EXPECT_EQ(alpha->itsEnclosure, group);
  // The group is the supervisor of its buttons as well as their enclosure.
  EXPECT_EQ(beta->GetSupervisor(), group);
  EXPECT_TRUE(member(dir->Item(5), CCheckBox));

  dir->BeginDialog();
  // Alpha is clicked first so that beta's click has something to switch off; clicking beta alone
  // would not show that the group allows one choice. The station ID is then beta's item ID, 4.
  host.Click(Centre(alpha));
  host.Click(Centre(beta));
  RunScript();
  EXPECT_EQ(alpha->GetValue(), 0);
  EXPECT_EQ(beta->GetValue(), 1);
  EXPECT_EQ(static_cast<CRadioGroupPane*>(group)->GetStationID(), 4);
  dir->Dispose();
}

// A rectangle reaching the group's right edge is not inside it: the
// button stops in the assertion (which the responder answers Continue)
// and is left out.
TEST_F(DialogBuild, RadioOnGroupEdgeStopsInAssertion) {
  CDialogDir* dir = NewDialog(402);
  EXPECT_EQ(dir->Item(2)->itsEnclosure, dir->Item(1));
  EXPECT_EQ(dir->Item(3), nullptr);
  // Exactly one alert must be logged, and this stops the test before an empty log is indexed.
  // Alert 253 is the assertion alert, and its first parameter is the text of the failed condition.
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0], "member(enclosure, CRadioGroupPane)");
  dir->Dispose();
}

// Message 2 replaces the first text-bearing item's text; an empty message
// keeps the item's own.
TEST_F(DialogBuild, MessagesReplaceTitleAndTexts) {
  CDialogDir* dir = NewDialog(403);
  EXPECT_EQ(WindowTitle(dir->GetWindow()), "Translated title");
  // No view is made for item 1, so item 2 is the first with a text and takes message 2.
  EXPECT_EQ(dir->Item(1), nullptr) << "a user item without kind";
  EXPECT_EQ(TextOf(dir->Item(2)), "Translated text");
  EXPECT_EQ(Title(ButtonItem(dir, 3)), "Keep");
  dir->Dispose();
}

TEST_F(DialogBuild, FormatsApplyInOrderAndBlockLowerEntries) {
  int16_t mono = 0;
  // The length byte is octal: \020 is 16, the length of the name. The font's number is looked up
  // at run time, and 0 would mean that it is not installed, so the test stops there.
  GetFontNumber(reinterpret_cast<const unsigned char*>("\020DejaVu Sans Mono"), &mono);
  ASSERT_GT(mono, 0);
  struct Case {
    int32_t id;
    int16_t font, size;
    Style face;
  };
  const Case cases[] = {{1, 4, 9, 0}, {2, 0, 10, 0}, {3, mono, 14, bold}, {4, 0, 10, 0}};
  CDialogDir* dir = NewDialog(404);
  for (const Case& c : cases) {
    auto* text = static_cast<CEditText*>(dir->Item(c.id));
    ASSERT_TRUE(text && member(text, CEditText)) << c.id;
    // macTE is a handle, hence the double dereference; the values are read from the TextEdit
    // record itself.
    EXPECT_EQ((**text->macTE).txFont, c.font) << c.id;
    EXPECT_EQ((**text->macTE).txSize, c.size) << c.id;
    EXPECT_EQ((**text->macTE).txFace, c.face) << c.id;
  }
  dir->Dispose();
}

TEST_F(DialogBuild, FieldsWrapWhenTwoLinesFit) {
  CDialogDir* dir = NewDialog(410);
  auto* single = static_cast<CAbstractText*>(dir->Item(3));
  auto* wrapping = static_cast<CAbstractText*>(dir->Item(4));
  ASSERT_TRUE(member(single, CEditText) && member(wrapping, CEditText));
  // A line width of 1000 keeps the first field on one line, while -1 marks the field that wraps.
  EXPECT_EQ(single->lineWidth, 1000);
  EXPECT_EQ(wrapping->lineWidth, -1);
  EXPECT_EQ(TextOf(single), "first");
  EXPECT_TRUE(single->canBeGopher);
  // Item 6 lies inside group 5, so hiding the group hides the field too. The Tab test on this
  // dialog relies on it.
  EXPECT_EQ(dir->Item(6)->itsEnclosure, dir->Item(5));
  dir->Dispose();
}

TEST_F(DialogBuild, ResourceControlTakesTemplate) {
  CDialogDir* dir = NewDialog(405);
  CButton* control = ButtonItem(dir, 3);
  // The title, maximum and value come from the 'CNTL' template that the item names.
  EXPECT_EQ(Title(control), "From template");
  EXPECT_EQ(control->GetMaxValue(), 1);
  EXPECT_EQ(control->GetValue(), 1);
  dir->Dispose();
}

// Kind 105 makes a whole-number field, kind 108 a colour swatch; a
// pop-up's template is moved onto its item.
TEST_F(DialogBuild, WidgetItemsFromKinds) {
  CDialogDir* dir = NewDialog(411);
  EXPECT_TRUE(member(dir->Item(3), CIntegerText));
  CView* plain = dir->Item(4);
  // member also accepts subclasses, so the second check is needed to show that item 4 is a plain
  // text field and not a whole-number one.
  EXPECT_TRUE(member(plain, CDialogText) && !member(plain, CIntegerText));
  auto* swatch = static_cast<CColorBlock*>(dir->Item(5));
  ASSERT_TRUE(member(swatch, CColorBlock));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(swatch->label + 1), swatch->label[0]), "Board colour");
  auto* popup = static_cast<CPopMenu*>(dir->Item(6));
  ASSERT_TRUE(member(popup, CPopMenu));
  EXPECT_EQ(popup->GetValue(), 1);
  LongRect frame;
  popup->GetFrame(&frame);
  Rect inWindow;
  popup->FrameToWindR(&frame, &inWindow);
  EXPECT_EQ(inWindow.top, 100);
  EXPECT_EQ(inWindow.left, 10);
  dir->Dispose();
}

// Builds a 'DLOG' resource: bounds, window kind, visible and go-away words of 0, a 4-byte
// reference value, the item list's ID and a Pascal title. That is 20 fixed bytes and 6 for the
// title.
std::vector<uint8_t> DialogBytes(int16_t itemsID) {
  std::vector<uint8_t> out;
  AppendRect(out, Rect{60, 60, 220, 300});
  for (uint16_t v : {uint16_t(movableDBoxProc), uint16_t(0), uint16_t(0)}) AppendBE16(out, v);
  AppendBE32(out, 0);
  AppendBE16(out, uint16_t(itemsID));
  out.insert(out.end(), {5, 'T', 'i', 't', 'l', 'e'});
  return out;
}

// Walks the Window Manager's list, so it also counts windows that no director refers to any more.
int WindowCount() {
  int n = 0;
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) ++n;
  return n;
}

// Works on its own copy, so the caller's bytes stay whole. The cut must not exceed the size, since
// the unsigned subtraction would wrap round.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t cut) {
  bytes.resize(bytes.size() - cut);
  return bytes;
}

// A control template whose title length passes the end.
std::vector<uint8_t> DamagedControlBytes() {
  std::vector<uint8_t> out;
  AppendRect(out, Rect{0, 0, 20, 190});
  for (int v : {0, 0x0100, 1, 0, int(checkBoxProc)}) AppendBE16(out, uint16_t(v));
  AppendBE32(out, 0);
  // The length byte 0x30 promises 48 characters, but only two follow.
  out.insert(out.end(), {0x30, 'A', 'b'});
  return out;
}

// Lengths read from a resource are checked before they are used: a damaged
// one fails the build with mapReadErr, a missing one with -192, and no
// window stays behind.
TEST_F(DialogBuild, DamagedOrMissingResourcesFailTheBuild) {
  const Rect item{10, 10, 30, 200};
  std::vector<uint8_t> text = ItemListBytes({{kStaticTextDialogItem, item, "Text"}});
  std::vector<uint8_t> formats = {0, 1, 0, 1, 0x20, 'A', 'b'};  // font name of 32 characters in 2
  // Each ID breaks one step: 500 has a title of 5 characters with 2 left, 501 a cut item list, 502
  // a bad font name, 503 a bad control template, and 504 names an item list that is not there. 599
  // is left out altogether.
  files.Open("Damaged.rsrc",
             {{'DLOG', 500, Cut(DialogBytes(500), 3)},
              {'DLOG', 501, DialogBytes(501)},
              {'DITL', 501, Cut(ItemListBytes({{kStaticTextDialogItem, item, "Text"}}), 3)},
              {'DLOG', 502, DialogBytes(502)},
              {'DITL', 502, text},
              {'DIFM', 502, formats},
              {'DLOG', 503, DialogBytes(503)},
              {'DITL', 503, ItemListBytes({{kControlDialogItem, item, IconData(503)}})},
              {'CNTL', 503, DamagedControlBytes()},
              {'DLOG', 504, DialogBytes(504)}});
  struct Case {
    int16_t id;
    int16_t code;
  };
  const Case cases[] = {{500, mapReadErr}, {501, mapReadErr}, {502, mapReadErr},
                        {503, mapReadErr}, {504, resNotFound}, {599, resNotFound}};
  const int windows = WindowCount();
  for (const Case& c : cases) {
    auto* dir = new CDialogDir;
    // Stays 0 if the build succeeds, which matches no expected code, so a build that wrongly goes
    // through is reported.
    int16_t failed = 0;
    TRY { dir->IDialogDir(app, c.id); }
    CATCH(code) { failed = code; }
    ENDTRY
    EXPECT_EQ(failed, c.code) << c.id;
    // A director whose build failed still has to be disposed of by its creator. Counting
    // afterwards shows that the build and Dispose together leave no window.
    dir->Dispose();
    EXPECT_EQ(WindowCount(), windows) << c.id;
  }
}

}  // namespace
