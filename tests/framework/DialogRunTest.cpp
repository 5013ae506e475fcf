// Running dialogs: their keys, the modal loop, modeless dialogs and the
// application's alerts.
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "foundation/Alerts.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CButton.h"
#include "framework/CChore.h"
#include "framework/CDesktop.h"
#include "framework/Commands.h"
#include "framework/widgets/CIntegerText.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/KeyCodes.h"

namespace {

using DialogKeys = DialogTest;
using DialogRun = DialogTest;
using DialogAlerts = DialogTest;

struct Key {
  const char* what;
  uint8_t keyCode;
  uint8_t character;
  uint16_t modifiers;
};

constexpr Key kReturn{"Return", kVK_Return, kReturnCharCode, 0};
constexpr Key kEnter{"Enter", kVK_ANSI_KeypadEnter, kEnterCharCode, 0};
constexpr Key kEscape{"Escape", kVK_Escape, kEscapeCharCode, 0};
constexpr Key kCommandPeriod{"Command-period", kVK_ANSI_Period, '.', cmdKey};

// Command with a letter presses the first button whose title begins with
// it, in either case; its command (700 Save, 701 send) goes up the chain
// and does not end the dialog.
TEST_F(DialogKeys, KeysPressTheirButtons) {
  struct Case {
    Key key;
    int32_t command;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {kReturn, cmdOK, {}},
      {kEnter, cmdOK, {}},
      {kEscape, cmdCancel, {}},
      {kCommandPeriod, cmdCancel, {}},
      {{"Command-S", kVK_ANSI_S, 's', cmdKey}, kStalled, {"app:command 700"}},
      {{"Command-Shift-S", kVK_ANSI_S, 'S', cmdKey | shiftKey}, kStalled, {"app:command 700"}},
      {{"Command-E", kVK_ANSI_E, 'e', cmdKey}, kStalled, {}},
  };
  for (const Case& c : cases) {
    app->log.clear();
    CDialogDir* dir = NewDialog(400);
    dir->BeginDialog();
    Press(c.key.keyCode, c.key.character, c.key.modifiers);
    EXPECT_EQ(RunModal(dir, cmdOK), c.command) << c.key.what;
    EXPECT_EQ(app->log, c.log) << c.key.what;
    dir->Dispose();
  }
}

// Dialog 401 has no Cancel button; its default button is made inactive,
// removed or never named.
TEST_F(DialogKeys, KeysWithoutTheirButtonDoNothing) {
  struct Case {
    Key key;
    int32_t defaultCmd;
    Boolean okActive;
  };
  const Case cases[] = {
      {kEscape, cmdOK, true},
      {kCommandPeriod, cmdOK, true},
      {kReturn, 0, true},
      {kReturn, 555, true},
      {kEnter, cmdOK, false},
  };
  for (const Case& c : cases) {
    CDialogDir* dir = NewDialog(401);
    auto* window = static_cast<CDialogWindow*>(dir->GetWindow());
    dir->BeginDialog();
    window->SetCmdEnable(cmdOK, c.okActive);
    Press(c.key.keyCode, c.key.character, c.key.modifiers);
    EXPECT_EQ(RunModal(dir, c.defaultCmd), kStalled) << c.key.what << " " << c.defaultCmd;
    EXPECT_EQ(app->log.size(), 0u);
    dir->Dispose();
  }
}

// The keyboard goes round the fields in view-tree order, skipping fields
// inside a hidden pane.
TEST_F(DialogKeys, TabCyclesFieldsSkippingHiddenPanes) {
  CDialogDir* dir = NewDialog(410);
  auto* window = static_cast<CDialogWindow*>(dir->GetWindow());
  dir->BeginDialog();
  RunScript();
  ASSERT_EQ(gGopher, dir->Item(3));
  int32_t start, end;
  static_cast<CAbstractText*>(gGopher)->GetSelection(&start, &end);
  EXPECT_EQ(end - start, 5) << "the first field's text is selected";
  for (int32_t id : {4, 6, 7, 3}) {
    window->DoTab(true);
    EXPECT_EQ(gGopher, dir->Item(id)) << id;
  }
  window->DoTab(false);
  EXPECT_EQ(gGopher, dir->Item(7)) << "back from the first to the last";
  dir->Item(5)->Hide();
  window->DoTab(false);
  EXPECT_EQ(gGopher, dir->Item(4)) << "the grouped field is hidden";
  static_cast<CAbstractText*>(gGopher)->GetSelection(&start, &end);
  EXPECT_EQ(end - start, 16);
  dir->Dispose();
}

TEST_F(DialogKeys, TabWithOneFieldOrNoneStays) {
  CDialogDir* lone = NewDialog(405);
  lone->BeginDialog();
  RunScript();
  EXPECT_EQ(gGopher, lone->Item(2));
  static_cast<CDialogWindow*>(lone->GetWindow())->DoTab(true);
  EXPECT_EQ(gGopher, lone->Item(2));
  lone->Dispose();

  CDialogDir* none = NewDialog(401);
  none->BeginDialog();
  RunScript();
  EXPECT_EQ(gGopher, none->GetWindow());
  static_cast<CDialogWindow*>(none->GetWindow())->DoTab(true);
  EXPECT_EQ(gGopher, none->GetWindow());
  none->Dispose();
}

// OK checks the fields first: a refused field keeps the dialog open with
// its text selected and the keyboard; Cancel ends without a check. The
// keys reach the dialog from the field that has the keyboard.
TEST_F(DialogRun, OkChecksFieldsAndCancelDoesNot) {
  struct Case {
    const char* text;
    std::vector<Key> keys;
    int32_t command;
    size_t alerts;
  };
  const Case cases[] = {
      {"42", {kReturn}, cmdOK, 0},
      {"42", {{"Command-O", kVK_ANSI_O, 'o', cmdKey}}, cmdOK, 0},  // from the field up to the window
      {"100", {kReturn, kEscape}, cmdCancel, 1},
      {"100", {kEscape}, cmdCancel, 0},
  };
  for (const Case& c : cases) {
    ScriptedAlerts::Reset();
    CDialogDir* dir = NewDialog(411);
    auto* field = static_cast<CIntegerText*>(dir->Item(3));
    field->SpecifyRange(1, 99);
    SetText(field, c.text);
    dir->BeginDialog();
    dir->Item(4)->BecomeGopher(true);
    for (const Key& key : c.keys) Press(key.keyCode, key.character, key.modifiers);
    EXPECT_EQ(RunModal(dir, cmdOK), c.command) << c.text;
    ASSERT_EQ(ScriptedAlerts::log.size(), c.alerts) << c.text;
    if (c.alerts) {
      EXPECT_EQ(ScriptedAlerts::log[0].alertID, 160);
      EXPECT_EQ(gGopher, field) << "the refused field has the keyboard";
      int32_t start, end;
      field->GetSelection(&start, &end);
      EXPECT_EQ(end - start, 3);
    }
    dir->Dispose();
  }
}

// Tab and closing the window check the field the keyboard leaves.
TEST_F(DialogRun, TabAndCloseWaitForValidFields) {
  const int32_t directors = app->NumDirectors();
  CDialogDir* dir = NewDialog(411);
  auto* field = static_cast<CIntegerText*>(dir->Item(3));
  SetText(field, "12a");
  dir->BeginDialog();
  RunScript();
  ASSERT_EQ(gGopher, field);
  Press(kVK_Tab, kTabCharCode);
  RunScript();
  EXPECT_EQ(gGopher, field) << "a refused text keeps the keyboard";
  dir->GetWindow()->Close();
  EXPECT_EQ(app->NumDirectors(), directors + 1) << "and the window open";
  EXPECT_EQ(ScriptedAlerts::log.size(), 2u);

  SetText(field, "12");
  Press(kVK_Tab, kTabCharCode);
  RunScript();
  EXPECT_EQ(gGopher, dir->Item(4));
  Press(kVK_Tab, kTabCharCode, shiftKey);
  RunScript();
  EXPECT_EQ(gGopher, field);
  dir->GetWindow()->Close();
  EXPECT_EQ(app->NumDirectors(), directors);
  EXPECT_EQ(ScriptedAlerts::log.size(), 2u);
}

// An idle chore that fails every time it runs.
class FailingChore : public CChore {
  DECLARE_CLASS(FailingChore)

 public:
  int runs = 0;
  void Perform(int32_t*) override {
    ++runs;
    Failure(paramErr);
  }
};

REGISTER_CLASS(FailingChore, CChore);

// A failure on every step would show its alert for ever: it is reported
// once, and the second one in a row ends the dialog as Cancel.
TEST_F(DialogRun, FailureOnEveryEventReportedOnceEndsLoop) {
  CDialogDir* dir = NewDialog(400);
  dir->BeginDialog();
  auto* failing = new FailingChore;
  app->AssignIdleChore(failing);
  EXPECT_EQ(RunModal(dir, cmdOK), cmdCancel);
  app->CancelIdleChore(failing);
  EXPECT_EQ(failing->runs, 2);
  failing->Dispose();
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 180);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0], "-50");
  dir->Dispose();
}

// A command that fails is reported and the dialog goes on; the menu bar is
// off while it runs and on again after.
TEST_F(DialogRun, FailingCommandIsReportedAndDialogGoesOn) {
  CDialogDir* dir = NewDialog(400);
  static_cast<CButton*>(dir->Item(3))->SetClickCmd(cmdFail);
  dir->BeginDialog();
  host.Click(Centre(dir->Item(3)));
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(RunModal(dir, cmdOK), cmdOK);
  EXPECT_EQ(app->log, std::vector<std::string>{"app:command 1001"});
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0], std::to_string(fnfErr));
  EXPECT_TRUE(IsMenuItemEnabled(GetMenuHandle(kFileMenu), 0));
  dir->Dispose();
}

TEST_F(DialogRun, ModelessDialogClosesWhenEnded) {
  const int32_t directors = app->NumDirectors();
  CDialogDir* dir = NewDialog(400);
  dir->BeginDialog();
  EXPECT_TRUE(dir->GetWindow()->IsVisible());
  host.Click(Centre(dir->Item(1)));
  RunScript();
  EXPECT_EQ(app->NumDirectors(), directors) << "OK closed it";

  dir = NewDialog(400);
  dir->BeginDialog();
  dir->GetWindow()->Close();
  EXPECT_EQ(app->NumDirectors(), directors) << "closing the window cancels";
}

TEST_F(DialogRun, WindowlessDirectorHasNoItems) {
  CDialogDir* dir = NewDialog(0);
  EXPECT_EQ(dir->GetWindow(), nullptr);
  EXPECT_EQ(dir->Item(1), nullptr);
  EXPECT_TRUE(dir->EndDialog(cmdOK, true));
  EXPECT_EQ(dir->endCmd, 0);
  dir->Dispose();
}

// Looks at the first dialog that comes to the front and acts on it.
class AlertProbe : public CChore {
  DECLARE_CLASS(AlertProbe)

 public:
  int16_t textItem = 0;
  std::function<void(CWindow*)> act;
  std::string title, text;
  Boolean seen = false;

  void Perform(int32_t*) override {
    CWindow* front = gDesktop->GetTopWindow();
    if (seen || !front || !member(front, CDialogWindow)) return;
    seen = true;
    Str255 t;
    front->GetTitle(t);
    title.assign(reinterpret_cast<const char*>(t + 1), t[0]);
    if (CView* item = front->FindViewByID(textItem)) text = DialogTest::TextOf(item);
    act(front);
  }
};

REGISTER_CLASS(AlertProbe, CChore);

// DoMyAlert without a responder shows the application's alert dialogs:
// the message's texts with their markers replaced, answered 1, 3 and 2
// for OK, Cancel and the third button.
TEST_F(DialogAlerts, AlertsShowMessagesAndAnswerByButton) {
  AlertResponder saved = gAlertResponder;
  gAlertResponder = nullptr;
  WatchForStalls();
  auto press = [&](Key key) { return [this, key](CWindow*) { Press(key.keyCode, key.character, key.modifiers); }; };
  auto click = [&](int32_t item) { return [this, item](CWindow* w) { host.Click(Centre(w->FindViewByID(item))); }; };
  Str255 noMessage;
  PStrX(noMessage, 13702);
  std::string noMessageText(reinterpret_cast<const char*>(noMessage + 1), noMessage[0]);
  ASSERT_NE(noMessageText.find("^0"), std::string::npos);
  noMessageText.replace(noMessageText.find("^0"), 2, "Zed");
  struct Case {
    int16_t alertID;
    int32_t message;
    int16_t textItem;
    std::function<void(CWindow*)> act;
    int16_t answer;
    int stalls;
    std::string title, text;
  };
  const Case cases[] = {
      {160, 42001, 2, press(kReturn), 1, 0, "Notice title", "Notice text with Zed and ^4"},
      {170, 42001, 3, press(kEscape), 3, 0, "Notice title", "Notice text with Zed and ^4"},
      {175, 42001, 4, click(3), 2, 0, "Notice title", "Notice text with Zed and ^4"},
      {180, 42003, 2, press(kEnter), 1, 0, "Message", "Code Zed"},
      {180, 42009, 2, press(kReturn), 1, 0, "Message", noMessageText},  // an empty message
      {253, 0, 4, click(3), 2, 0, "Internal Error", "An internal check failed: Zed (, line )."},
      {253, 0, 4, press(kEscape), 3, 0, "Internal Error", "An internal check failed: Zed (, line )."},
      {160, 0, 2, press(kCommandPeriod), 2, 1, "Notice", "Zed"},  // no Cancel button: nothing happens
  };
  for (const Case& c : cases) {
    ParamText(reinterpret_cast<const unsigned char*>("\003Zed"), nullptr, nullptr, nullptr);
    auto* probe = new AlertProbe;
    probe->textItem = c.textItem;
    probe->act = c.act;
    app->AssignIdleChore(probe);
    const int stallsBefore = stalls;
    RestartStallWatch();
    EXPECT_EQ(DoMyAlert(c.alertID, c.message), c.answer) << c.alertID << " " << c.message;
    EXPECT_EQ(stalls - stallsBefore, c.stalls) << c.alertID;
    app->CancelIdleChore(probe);
    EXPECT_TRUE(probe->seen);
    EXPECT_EQ(probe->title, c.title) << c.alertID;
    EXPECT_EQ(probe->text, c.text) << c.alertID;
    probe->Dispose();
    EXPECT_EQ(gDesktop->GetTopWindow(), nullptr) << "the alert is gone";
  }
  ParamText(nullptr, nullptr, nullptr, nullptr);
  gAlertResponder = saved;
}

TEST(ParamSub, ReplacesMarkersUpTo254Characters) {
  ParamText(reinterpret_cast<const unsigned char*>("\001a"),
            reinterpret_cast<const unsigned char*>("\02401234567890123456789"), nullptr, nullptr);
  struct Case {
    std::string text;
    std::string result;
  };
  const std::string filler(248, 'x');
  const Case cases[] = {
      {"^0 and ^4", "a and ^4"},
      {"^2^3 end^", " end^"},
      {filler + "^1yy", filler + "012345"},
      {filler + "yy^1", filler + "yy0123"},
  };
  for (const Case& c : cases) {
    Str255 pattern, buffer;
    CopyCToPString(c.text.c_str(), pattern);
    const unsigned char* text = pattern;
    ParamSub(&text, buffer);
    EXPECT_EQ(text, buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.result) << c.text;
  }
  Str255 plain;
  CopyCToPString("no markers", plain);
  const unsigned char* text = plain;
  ParamSub(&text, nullptr);
  EXPECT_EQ(text, plain) << "left as it is";
  ParamText(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
