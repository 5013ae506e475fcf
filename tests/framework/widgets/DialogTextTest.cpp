/*
 * Fills, validates, focuses, draws and scrolls text and integer fields in a document window. Set
 * replaces a field's text directly, while Key goes through DoKeyDown as typing does. Alerts are
 * recorded in ScriptedAlerts::log, and AlertText turns a recorded message number back into
 * wording; broadcasts and unhandled keys end up in the WidgetLog that Make passes as supervisor.
 * The keyboard role is the global gGopher, which a field with invalid text can refuse to give up,
 * so TearDown assigns it to the document directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "../DocTestSupport.h"
#include "DisplayTest.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "foundation/Alerts.h"
#include "framework/CBartender.h"
#include "framework/CPaneBorder.h"
#include "framework/widgets/CIntegerText.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/menus/Menus.h"

namespace {

// The border flags expected on the field that has the keyboard and on one that has not.
constexpr int32_t kRingFlags = 527, kFieldFlags = 143;
constexpr int16_t kNoticeAlert = 160, kAssertionAlert = 253;
constexpr uint32_t kLightGrey = 0xCBCBCB, kRingBlue = 0x94BBDD;

class DialogTextTest : public DocTest {
 protected:
  TextDoc* doc = nullptr;
  WidgetLog* log = nullptr;

  void SetUp() override {
    DocTest::SetUp();
    doc = NewTextDoc("");
    doc->itsWindow->Select();
    RunScript();  // the window becomes active
    log = new WidgetLog;
    log->IBureaucrat(doc);
  }
  void TearDown() override {
    gGopher = doc;  // fields hand the role to their supervisor, which goes last
    DocTest::TearDown();
    log->Dispose();
  }

  // The two classes have initializers with different names but the same arguments. `if constexpr`
  // drops the branch not taken, so CDialogText need not have IIntegerText.
  template <typename Field>
  Field* Make(int32_t v = 10, int16_t width = 100, int16_t lineWidth = 1000) {
    auto* field = new Field;
    if constexpr (std::is_same_v<Field, CIntegerText>)
      field->IIntegerText(doc->itsWindow, log, width, 16, 10, v, sizFixedLeft, sizFixedTop, lineWidth);
    else
      field->IDialogText(doc->itsWindow, log, width, 16, 10, v, sizFixedLeft, sizFixedTop, lineWidth);
    return field;
  }
  static void Set(CDialogText* field, const std::string& s) { field->SetTextPtr(s.data(), int32_t(s.size())); }
  static std::string Text(CDialogText* field) {
    Handle h = field->GetTextHandle();
    // The length comes from the field, so the text needs no terminating zero.
    return std::string(*h, size_t(field->GetLength()));
  }
  static void Key(CDialogText* field, char c, unsigned char keyCode = 0, EventModifiers modifiers = 0) {
    EventRecord event{};
    event.what = keyDown;
    // The character goes in the low byte and the key code in the next: Escape, 27 with code 0x35,
    // gives 0x351B. The cast to uint8_t keeps a character above 127 from spreading its sign over
    // the higher bits.
    event.message = int32_t(uint8_t(c)) | int32_t(keyCode) << 8;
    event.modifiers = modifiers;
    field->DoKeyDown(c, keyCode, &event);
  }
  // The alert's text (the message after its title) as it would show.
  static std::string AlertText(const AlertRecord& alert) {
    Str255 text;
    GetAlertText(alert.alertID, alert.message + 1, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  uint32_t At(int16_t h, int16_t v) {
    // GetCPixel reads from the current port, so the window has to be prepared first.
    doc->itsWindow->Prepare();
    RGBColor c;
    GetCPixel(h, v, &c);
    return PackedRGB(c);
  }
  // Item 0 stands for the menu as a whole.
  static bool EditMenuEnabled() { return IsMenuItemEnabled(gBartender->FindMacMenu(kEditMenu), 0); }
};

TEST_F(DialogTextTest, IntegerFieldChecksItsText) {
  struct Case {
    const char* text;
    int32_t min, max;  // SpecifyRange unless the full range
    bool withDefault;  // SpecifyDefaultValue(7)
    int16_t reason;    // 0: accepted
    const char* shown;
  };
  // A leading space is accepted, a trailing one is not. With a range set, text that is no number
  // gives reason 4 as well, so the message can name the range. 3000000000 is made of digits but
  // exceeds INT32_MAX, 2147483647, and so counts as no whole number.
  const Case cases[] = {
      {"", INT32_MIN, INT32_MAX, false, 1, "This field must not be left empty."},
      {"", INT32_MIN, INT32_MAX, true, 0, ""},
      {"12a", INT32_MIN, INT32_MAX, false, 3, "Please enter a whole number, such as 12 or -3."},
      {"12a", 1, 99, false, 4, "Please enter a whole number from 1 to 99."},
      {" 12", INT32_MIN, INT32_MAX, false, 0, ""},
      {"12 ", INT32_MIN, INT32_MAX, false, 3, "Please enter a whole number, such as 12 or -3."},
      {"100", 1, 99, false, 4, "Please enter a whole number from 1 to 99."},
      {"0", 1, 99, false, 4, "Please enter a whole number from 1 to 99."},
      {"99", 1, 99, false, 0, ""},
      {"-2147483648", INT32_MIN, INT32_MAX, false, 0, ""},
      {"3000000000", INT32_MIN, INT32_MAX, false, 3, "Please enter a whole number, such as 12 or -3."},
      {"-", INT32_MIN, INT32_MAX, false, 3, "Please enter a whole number, such as 12 or -3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" " + std::to_string(c.min) + ".." + std::to_string(c.max));
    // The log is emptied for each row, because the checks below expect either no alert or exactly
    // one.
    ScriptedAlerts::Reset();
    auto* field = Make<CIntegerText>();
    if (c.min != INT32_MIN || c.max != INT32_MAX) field->SpecifyRange(c.min, c.max);
    if (c.withDefault) field->SpecifyDefaultValue(7);
    Set(field, c.text);
    EXPECT_EQ(field->Validate(), c.reason == 0);
    if (c.reason == 0) {
      EXPECT_TRUE(ScriptedAlerts::log.empty());
    } else {
      ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
      const AlertRecord& alert = ScriptedAlerts::log[0];
      EXPECT_EQ(alert.alertID, kNoticeAlert);
      // Messages come in pairs, a title on the odd number and its text on the next: reason 1 gives
      // 13301 and 13302, reason 4 gives 13307 and 13308.
      EXPECT_EQ(alert.message, 13300 + 2 * c.reason - 1);
      EXPECT_FALSE(alert.text.empty());  // the title
      EXPECT_EQ(AlertText(alert), c.shown);
      // A refused field has its whole text selected, so that typing replaces it.
      int32_t start, end;
      field->GetSelection(&start, &end);
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, field->GetLength());
    }
    field->Dispose();
  }
}

TEST_F(DialogTextTest, DefaultStandsForAnEmptyField) {
  auto* field = Make<CIntegerText>();
  EXPECT_TRUE(field->required);
  // Giving a default also makes the field optional, since empty now has a meaning.
  field->SpecifyDefaultValue(7);
  EXPECT_FALSE(field->required);
  int32_t value = 0;
  Boolean ok = false;
  field->ConvertToInteger(&value, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 7);
  // The default is held to the limits like typed text: 7 becomes 5 in 0 to 5 and stays 7 in 0 to
  // 100.
  EXPECT_EQ(field->GetIntValue(0, 5), 5);
  EXPECT_EQ(field->GetIntValue(0, 100), 7);
  field->SetIntValue(-42);
  EXPECT_EQ(Text(field), "-42");
  EXPECT_EQ(field->GetIntValue(-100, 100), -42);
  EXPECT_EQ(field->GetIntValue(0, 100), 0);
  Set(field, " 12");
  field->ConvertToInteger(&value, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 12);
}

TEST_F(DialogTextTest, ChecksRequiredAndLength) {
  auto* field = Make<CDialogText>();
  EXPECT_TRUE(field->Validate());  // neither required nor limited at start
  // The field is still empty, so making it required is enough to fail the next check. The length
  // limit is inclusive: 31 characters pass and 32 do not.
  field->SetConstraints(true, 31);
  EXPECT_FALSE(field->Validate());
  Set(field, std::string(31, 'x'));
  EXPECT_TRUE(field->Validate());
  Set(field, std::string(32, 'x'));
  EXPECT_FALSE(field->Validate());
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  EXPECT_EQ(ScriptedAlerts::log[0].message, 13301);
  EXPECT_EQ(ScriptedAlerts::log[1].message, 13303);
  EXPECT_EQ(ScriptedAlerts::log[1].params[1], "31");
  EXPECT_EQ(AlertText(ScriptedAlerts::log[1]), "This field holds at most 31 characters.");
}

TEST_F(DialogTextTest, NumbersAndStringsInAndOut) {
  auto* field = Make<CDialogText>();
  struct Case {
    const char* text;
    int32_t low, high, number;
  };
  // GetNumber raises no objection to bad text: it reads the leading number, stops at the first
  // other character and takes 0 when there is none. The result is then held to the limits, so
  // "abc" gives 5 in 5 to 10, and numbers too long for 32 bits end at the nearer limit.
  const Case cases[] = {{"25", 0, 10, 10},  {"abc", 0, 10, 0},           {"abc", 5, 10, 5},
                        {"-7x", -99, 99, -7}, {" 5", 0, 10, 5},            {"99999999999", 0, INT32_MAX, INT32_MAX},
                        {"-99999999999", INT32_MIN, 0, INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Set(field, c.text);
    EXPECT_EQ(field->GetNumber(c.low, c.high), c.number);
  }
  field->SetNumber(-12);
  EXPECT_EQ(Text(field), "-12");
  // A Str255 has room for 255 characters, so the 250 a's are followed by just 5 of the 50 b's.
  Set(field, std::string(250, 'a') + std::string(50, 'b'));
  Str255 s;
  field->GetTextString(s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 1), s[0]), std::string(250, 'a') + "bbbbb");
}

TEST_F(DialogTextTest, RangeMustBeWiderThanOneValue) {
  auto* field = Make<CIntegerText>();
  // Equal bounds trip an assertion and change nothing, so the field keeps its full range.
  field->SpecifyRange(5, 5);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, kAssertionAlert);
  EXPECT_EQ(field->minValue, INT32_MIN);  // left as it was
  EXPECT_FALSE(field->hasRange);
  field->SpecifyRange(1, 99);
  EXPECT_TRUE(field->hasRange);
  EXPECT_EQ(field->maxValue, 99);
  // The full range counts as no range at all, which brings back the message without limits.
  field->SpecifyRange(INT32_MIN, INT32_MAX);
  EXPECT_FALSE(field->hasRange);
}

TEST_F(DialogTextTest, TypingBroadcastsKeysPassOn) {
  auto* field = Make<CIntegerText>();
  // The ID identifies the sender in the log: it is the 7 in "changed 3: 7".
  field->SetID(7);
  ASSERT_TRUE(field->BecomeGopher(true));
  Key(field, '4');
  Key(field, '2');
  EXPECT_EQ(Text(field), "42");
  // Tab, Return, Enter, Escape and Command-period leave the text alone and go on to the
  // supervisor. The two digits above were used up by the field and show in the log as changes.
  Key(field, 9);
  Key(field, 13);
  Key(field, 3);
  Key(field, 27, kVK_Escape);
  Key(field, '.', kVK_ANSI_Period, cmdKey);
  EXPECT_EQ(Text(field), "42");
  EXPECT_EQ(log->entries, (std::vector<std::string>{"changed 3: 7", "changed 3: 7", "key 9", "key 13", "key 3",
                                                    "key 27", "key 46"}));
}

TEST_F(DialogTextTest, InvalidFieldKeepsTheKeyboard) {
  auto* first = Make<CIntegerText>(10);
  auto* second = Make<CIntegerText>(40);
  first->SpecifyRange(1, 99);
  ASSERT_TRUE(first->BecomeGopher(true));
  EXPECT_EQ(first->itsBorder->GetBorderFlags(), kRingFlags);
  EXPECT_EQ(second->itsBorder->GetBorderFlags(), kFieldFlags);
  // Typing past the range is not stopped; 100 is checked when the field is asked to give up the
  // keyboard.
  for (char c : std::string("100")) Key(first, c);
  // The request makes the first field validate itself. It fails, so the role and the ring stay
  // with it and one alert is raised.
  EXPECT_FALSE(second->BecomeGopher(true));
  EXPECT_EQ(gGopher, first);
  EXPECT_EQ(first->itsBorder->GetBorderFlags(), kRingFlags);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].params[2], "99");

  first->SetIntValue(50);
  EXPECT_TRUE(second->BecomeGopher(true));
  EXPECT_EQ(first->itsBorder->GetBorderFlags(), kFieldFlags);
  EXPECT_EQ(second->itsBorder->GetBorderFlags(), kRingFlags);

  // Empty and required, but not checked on exit, or in a hidden window.
  second->validateOnExit = false;
  EXPECT_TRUE(first->BecomeGopher(true));
  first->SetTextString(reinterpret_cast<const unsigned char*>("\0"));
  // The first field is now empty and required, and validateOnExit has not been turned off for it;
  // the hidden window alone lets it go without an alert.
  doc->itsWindow->Hide();
  EXPECT_TRUE(second->BecomeGopher(true));
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
}

TEST_F(DialogTextTest, ModalFieldEnablesTheEditMenu) {
  auto* first = Make<CDialogText>(10);
  auto* second = Make<CDialogText>(40);
  // The menu starts out disabled, so a later enabled state must come from the field.
  gBartender->DisableMenu(kEditMenu);
  ASSERT_TRUE(first->BecomeGopher(true));
  EXPECT_FALSE(EditMenuEnabled());  // not modal

  doc->itsWindow->SetModal(true);
  ASSERT_TRUE(second->BecomeGopher(true));
  EXPECT_TRUE(EditMenuEnabled());
  // When the field gives the keyboard back to the document, it disables the menu again.
  ASSERT_TRUE(doc->BecomeGopher(true));
  EXPECT_FALSE(EditMenuEnabled());
  doc->itsWindow->SetModal(false);
}

TEST_F(DialogTextTest, FieldDrawsOnWhiteInsideItsBorder) {
  auto* field = Make<CDialogText>(10);
  // Paint the field's place and the gap around it, then update.
  doc->itsWindow->Prepare();
  // The field covers 10 to 26 down and 10 to 110 across, so this reaches 2 pixels past it on each
  // side. White found there later must have been drawn over the red.
  Rect around{8, 8, 28, 112};
  RGBColor red = RGB(0xFF0000);
  RGBForeColor(&red);
  PaintRect(&around);
  ForeColor(blackColor);
  field->Refresh();
  // The border lies outside the field's own area, so it needs a refresh of its own.
  field->RefreshBorder();
  doc->itsWindow->Update();
  EXPECT_EQ(At(60, 18), kWhite);  // inside
  EXPECT_EQ(At(60, 8), kWhite);   // the 2-pixel gap above
  // Row 6 is 4 pixels above the field, beyond the white gap, where the border runs.
  EXPECT_EQ(At(60, 6), kLightGrey);

  ASSERT_TRUE(field->BecomeGopher(true));
  doc->itsWindow->Update();
  EXPECT_EQ(At(60, 6), kRingBlue);
  EXPECT_EQ(At(60, 7), kRingBlue);
}

TEST_F(DialogTextTest, OneLineFieldScrollsInSteps) {
  auto* field = Make<CDialogText>(10, 60);
  EXPECT_EQ(field->hScale, 3);
  Set(field, std::string(40, 'W'));
  // The position counts steps of 3 pixels, so a field 60 pixels wide shows 20 steps.
  const int32_t span = 60 / 3;
  auto caretStep = [&](int32_t offset) {
    LongPt pt;
    field->GetCharPoint(offset, &pt);
    return pt.h / 3;
  };
  field->SetSelection(40, 40, false);
  field->ScrollToSelection();
  EXPECT_GT(field->position.h, 0);
  // With the caret on step 120, say, the position is 120 - 20 + 1 = 101; steps 101 to 120 show and
  // the caret is on the last.
  EXPECT_EQ(field->position.h, caretStep(40) - span + 1);  // the caret on the last step
  const int32_t atEnd = field->position.h;
  field->SetSelection(39, 39, false);  // still in view
  field->ScrollToSelection();
  EXPECT_EQ(field->position.h, atEnd);
  field->SetSelection(0, 1, false);
  field->ScrollToSelection();
  // Scrolling back follows the end of the selection, offset 1, and not its start at 0.
  EXPECT_EQ(field->position.h, caretStep(1));  // the end on the first step
}

}  // namespace
