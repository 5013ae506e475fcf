// Resources compiled from source and read back through the toolbox's own
// loaders, so that the compiler and the readers agree.
#include <gtest/gtest.h>

#include "CompiledResources.h"
#include "DisplayTest.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/windows/Windows.h"

namespace {

std::string ItemText(MenuRef menu, int16_t item) {
  Str255 text;
  GetMenuItemText(menu, item, text);
  return PText(text);
}

std::string MenuTitle(MenuRef menu) {
  Str255 title;
  GetMenuTitle(menu, title);
  return PText(title);
}

TEST(ResourceTypes, MenusLoadWithTheirItemsAndFlags) {
  CompiledResources compiled(R"(
    resource 'MBAR' 1 { 129, 128 }
    resource 'MENU' 128 { "File" { { "New#2" "N" } "-" { "Quit#1" "Q" } } }
    resource 'MENU' 129 {
      "Edit" disabled
      {
        { "Undo#16" "Z" noMark plain disabled }
        { "Checked" "" checkMark { bold italic } }
        { "Marked" "" "•" underline }
        { "Size" submenu 11 }
        { "Numbered" 0x41 0x42 0x15 }
      }
    }
  )");
  MenuBarHandle bar = GetNewMBar(1);
  ASSERT_NE(bar, nullptr);
  // GetMenuHandle searches the current menu bar, so the loaded bar has to be installed before the
  // lookups below.
  SetMenuBar(bar);
  MenuRef file = GetMenuHandle(128), edit = GetMenuHandle(129);
  ASSERT_NE(file, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(MenuTitle(file), "File");
  // Item 0 stands for the whole menu, and its flag is separate from the items' own: Edit is
  // disabled here, yet the table below still expects four of its five items to report enabled.
  EXPECT_TRUE(IsMenuItemEnabled(file, 0));
  EXPECT_FALSE(IsMenuItemEnabled(edit, 0));
  ASSERT_EQ(CountMenuItems(file), 3);
  EXPECT_FALSE(IsMenuItemEnabled(file, 2));  // the divider

  // One row per Edit item, as the getters should report it. A submenu item keeps hMenuCmd in its
  // command field and the submenu's id, 11, in its mark field. The bullet comes back as its
  // MacRoman code 0xA5, and the raw style 0x15 is 1 + 4 + 16: bold, underline and shadow. The #16
  // of Undo stays part of the text.
  struct Want {
    const char* text;
    CharParameter cmd, mark;
    uint8_t style;
    bool enabled;
  };
  const Want want[] = {
      {"Undo#16", 'Z', noMark, normal, false},  {"Checked", 0, checkMark, bold | italic, true},
      {"Marked", 0, 0xA5, underline, true},     {"Size", hMenuCmd, 11, normal, true},
      {"Numbered", 'A', 'B', bold | underline | shadow, true},
  };
  ASSERT_EQ(CountMenuItems(edit), 5);
  for (int16_t i = 1; i <= 5; ++i) {
    const Want& w = want[i - 1];
    SCOPED_TRACE(w.text);
    CharParameter cmd, mark;
    uint8_t style;
    GetItemCmd(edit, i, &cmd);
    GetItemMark(edit, i, &mark);
    GetItemStyle(edit, i, &style);
    EXPECT_EQ(ItemText(edit, i), w.text);
    EXPECT_EQ(cmd, w.cmd);
    EXPECT_EQ(mark, w.mark);
    EXPECT_EQ(style, w.style);
    EXPECT_EQ(IsMenuItemEnabled(edit, MenuItemIndex(i)), w.enabled);
  }
  DisposeMenuBar(bar);
}

// Items past 31 have no enable bit and are always enabled.
TEST(ResourceTypes, OnlyTheFirst31ItemsCanBeDisabled) {
  std::string items;
  for (int i = 1; i <= 31; ++i) items += "{ \"Item\" \"\" noMark plain disabled }\n";
  CompiledResources compiled("resource 'MENU' 130 { \"Many\" {\n" + items + "\"Last\" } }");
  MenuRef menu = GetMenu(130);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CountMenuItems(menu), 32);
  // Of the 32 enable bits, bit 0 belongs to the menu and bits 1 to 31 to items, so item 32 has
  // none.
  EXPECT_FALSE(IsMenuItemEnabled(menu, 31));
  EXPECT_TRUE(IsMenuItemEnabled(menu, 32));
  DisposeMenu(menu);
  EXPECT_EQ(CompileError("resource 'MENU' 130 { \"Many\" {\n" + items + "{ \"Last\" disabled } } }"),
            "a.r:33: only items 1 to 31 can be disabled");
}

// Fixture for tests that open windows. TearDown disposes of whatever windows a test left open and
// puts the global event sources back to their defaults before the base class tears down. The loop
// relies on DisposeWindow taking the window off the list.
class ResourceTypesOnScreen : public DisplayTest {
 protected:
  void TearDown() override {
    while (WindowRef w = GetWindowList()) DisposeWindow(w);
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }
};

TEST_F(ResourceTypesOnScreen, WindowsAndControlsLoadWithEveryField) {
  CompiledResources compiled(R"(
    resource 'WIND' 200 { {60, 40, 200, 300} zoomDocProc visible goAway 0x12345678 "Clipboard" }
    resource 'WIND' 201 { {30, 10, 90, 110} 5 invisible noGoAway -1 "" }
    resource 'CNTL' 128 { {10, 10, 30, 150} 1 visible 1 0 checkBoxProc 7 "Flip" }
    resource 'CNTL' 129 { {40, 10, 60, 90} 0 invisible 0 0 0 0 "OK" }
  )");
  struct Want {
    int16_t id;
    Rect bounds;
    int16_t variant;
    bool visible, goAway;
    // Unsigned, because the template's field has 32 bits: the -1 of window 201 comes back as
    // 0xFFFFFFFF, not sign-extended to the width of a pointer.
    uintptr_t refCon;
    const char* title;
  };
  const Want want[] = {{200, {60, 40, 200, 300}, zoomDocProc, true, true, 0x12345678, "Clipboard"},
                       {201, {30, 10, 90, 110}, movableDBoxProc, false, false, 0xFFFFFFFF, ""}};
  for (const Want& w : want) {
    SCOPED_TRACE(w.id);
    WindowRef window = GetNewCWindow(w.id, nullptr, kFirstWindowOfClass);
    ASSERT_NE(window, nullptr);
    Rect bounds;
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    EXPECT_EQ(bounds, w.bounds);
    EXPECT_EQ(GetWVariant(window), w.variant);
    EXPECT_EQ(bool(IsWindowVisible(window)), w.visible);
    EXPECT_EQ(bool(HasGoAway(window)), w.goAway);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetWRefCon(window)), w.refCon);
    Str255 title;
    GetWTitle(window, title);
    EXPECT_EQ(PText(title), w.title);
  }

  WindowRef window = FrontWindow();
  ControlRef flip = GetNewControl(128, window), ok = GetNewControl(129, window);
  ASSERT_NE(flip, nullptr);
  ASSERT_NE(ok, nullptr);
  Rect bounds;
  EXPECT_EQ(*GetControlBounds(flip, &bounds), (Rect{10, 10, 30, 150}));
  EXPECT_EQ(GetControlValue(flip), 1);
  EXPECT_EQ(GetControlMaximum(flip), 1);
  EXPECT_EQ(GetControlMinimum(flip), 0);
  EXPECT_TRUE(IsControlVisible(flip));
  EXPECT_EQ(GetControlVariant(flip), checkBoxProc);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetControlReference(flip)), 7u);
  Str255 title;
  GetControlTitle(flip, title);
  EXPECT_EQ(PText(title), "Flip");
  EXPECT_FALSE(IsControlVisible(ok));
  EXPECT_EQ(GetControlVariant(ok), pushButProc);
}

TEST_F(ResourceTypesOnScreen, AlertsRunFromTheirTemplatesAndItemLists) {
  CompiledResources compiled(R"(
    resource 'ALRT' 170 { {60, 40, 160, 280} 171 }
    resource 'ALRT' 171 { {60, 40, 160, 280} 171 { {shown secondDefault 0} {shown} {} {1} } }
    resource 'DITL' 171 {
      { button {70, 160, 90, 230} "OK" }
      { button {70, 80, 90, 150} "Cancel" }
      { staticText {10, 60, 50, 230} "^0" disabled }
      { icon {10, 20, 42, 52} 2 }
      { userItem {0, 0, 5, 5} }
      { checkBox {0, 0, 5, 5} "Box" }
      { editText {0, 0, 5, 5} "" }
      { control {0, 0, 5, 5} 128 }
      { picture {0, 0, 5, 5} -3 }
    }
  )");
  AlertTemplate alert;
  std::string alertBytes = ResourceBytes('ALRT', 171);
  ASSERT_TRUE(ParseAlertTemplate(reinterpret_cast<const uint8_t*>(alertBytes.data()), alertBytes.size(), &alert));
  EXPECT_EQ(alert.bounds, (Rect{60, 40, 160, 280}));
  EXPECT_EQ(alert.itemsID, 171);
  // Each stage takes four bits, the first stage lowest: 8 makes item 2 the default, 4 shows the
  // alert and the low two bits hold the sound. The source's stages give 8 + 4, 4, 0 and 1, which
  // are the digits C, 4, 0 and 1 from the right.
  EXPECT_EQ(alert.stages, 0x104C);

  std::string list = ResourceBytes('DITL', 171);
  std::vector<DialogItem> items;
  ASSERT_TRUE(ParseItemList(reinterpret_cast<const uint8_t*>(list.data()), list.size(), &items));
  // The parser splits the 0x80 disabled bit from the kind, so the disabled static text still
  // compares equal to its plain constant. A check box is the control kind 4 plus 1, a control from
  // a resource 4 plus 3.
  const uint8_t kinds[] = {kButtonDialogItem, kButtonDialogItem, kStaticTextDialogItem, kIconDialogItem, 0, 5, 16,
                           7, 64};
  ASSERT_EQ(items.size(), std::size(kinds));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
  EXPECT_EQ(PText(items[1].text), "Cancel");
  EXPECT_EQ(items[3].resourceID, 2);
  EXPECT_EQ(items[7].resourceID, 128);
  EXPECT_EQ(items[8].resourceID, -3);
  EXPECT_TRUE(items[2].disabled);
  EXPECT_FALSE(items[3].disabled);
  EXPECT_EQ(items[3].bounds, (Rect{10, 20, 42, 52}));
  EXPECT_EQ(PText(items[5].text), "Box");
  // Offset 50 is the third item's kind byte: 2 for the count, 14 + 2 for OK, 14 + 6 for Cancel,
  // then 4 placeholder bytes and 8 of bounds.
  EXPECT_EQ(list[2 + 14 + 2 + 14 + 6 + 12], char(kStaticTextDialogItem | 0x80));  // disabled
  EXPECT_EQ(list.substr(list.size() - 2), std::string("\xFF\xFD"));                  // picture -3

  // Alert 170 is silent and shown at every stage with OK the default.
  const unsigned char empty[1] = {0};
  ParamText(empty, empty, empty, empty);
  // Alert runs its own event loop until an item is chosen, so the key has to be queued before the
  // call.
  host.KeyDown(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Alert(170), 1);
  host.KeyDown(kVK_Escape, kEscapeCharCode);
  EXPECT_EQ(Alert(170), 2);
  host.KeyDown(kVK_Return, kReturnCharCode);
  // Coming after a different alert, 171 starts at its first stage, and each further call moves it
  // one stage on. The same Return key therefore gives item 2 now and item 1 next.
  EXPECT_EQ(Alert(171), 2);  // stage 1 makes item 2 the default
  host.KeyDown(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Alert(171), 1);
  // A stage that is not shown returns without waiting, so no key is queued for it.
  EXPECT_EQ(Alert(171), -1) << "stage 3 is not shown";
}

TEST(ResourceTypes, DialogTemplatesHoldTheirItemListBeforeTheTitle) {
  CompiledResources compiled(
      "resource 'DLOG' 160 { {80, 60, 180, 420} movableDBoxProc invisible noGoAway 0x01020304 161 \"Notice\" }");
  // The length is passed because the bytes contain zeros, at which a plain C string would end: 8 +
  // 2 + 4 + 4 + 2 for the fixed fields and 1 + 6 for the title make 27.
  EXPECT_EQ(ResourceBytes('DLOG', 160), std::string("\x00\x50\x00\x3C\x00\xB4\x01\xA4"  // bounds
                                                              "\x00\x05"                          // procID
                                                              "\x00\x00\x00\x00"                  // flags
                                                              "\x01\x02\x03\x04"                  // refCon
                                                              "\x00\xA1"                          // items
                                                              "\x06Notice",
                                                              27));
}

// Each entry: item, font name with its pad byte when the name's length is
// even, size, style, kind.
TEST(ResourceTypes, ItemFormatsPadTheirFontNames) {
  CompiledResources compiled("resource 'DIFM' 400 { { 0 \"Geneva\" 10 0 0 } { 3 \"4\" 12 1 105 } }");
  // Geneva takes 1 + 6 bytes and gets a pad byte; the name 4 takes 1 + 1 and gets none, so the
  // size that follows starts at an even offset. The literal is split before the digit 4 because
  // the hex escape would otherwise take it in.
  EXPECT_EQ(ResourceBytes('DIFM', 400), std::string("\x00\x02"                                    // entries
                                                    "\x00\x00\x06Geneva\x00\x00\x0A\x00\x00\x00\x00"  // item 0
                                                    "\x00\x03\x01"
                                                    "4\x00\x0C\x00\x01\x00\x69",  // item 3
                                                    28));
}

}  // namespace
