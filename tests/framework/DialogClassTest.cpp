// CDialog: the framework's own dialog-style window with its panorama.
#include <vector>

#include "DialogTestSupport.h"
#include "framework/CButton.h"
#include "framework/CDesktop.h"
#include "framework/CDialog.h"
#include "framework/CEditText.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "framework/widgets/CDialogText.h"
#include "toolbox/events/KeyCodes.h"

namespace {

// Stands above the dialog in the chain of command and records what reaches it, in order. It passes
// nothing on, so commands end here and are not acted on.
class CommandLog : public CDirector {
  DECLARE_CLASS(CommandLog)

 public:
  std::vector<int32_t> commands;
  void DoCommand(int32_t command) override { commands.push_back(command); }
};

REGISTER_CLASS(CommandLog, CDirector);

// MakeDialog has to run first: the helpers that add views put them in the dialog's panorama, and
// dialog is null until then.
class DialogClass : public DialogTest {
 protected:
  CommandLog* dir = nullptr;
  CDialog* dialog = nullptr;

  // A visible 300 x 200 dialog with its panorama.
  void MakeDialog(Boolean scrolling) {
    dir = new CommandLog;
    dir->IDirector(app);
    dialog = new CDialog;
    dir->itsWindow = dialog;
    dialog->IWindow(kDocWIND, false, gDesktop, dir);
    // One flag asks for both scroll bars. With it the panorama is enclosed in a scroll pane,
    // without it directly in the dialog.
    dialog->MakePanorama(scrolling, scrolling, false);
  }

  CButton* AddButton(int32_t command, int16_t v) {
    auto* button = new CButton;
    button->INewButton(80, 20, 200, v, reinterpret_cast<const unsigned char*>("\002Go"), true, pushButProc,
                       dialog->itsPanorama, dialog->itsPanorama);
    button->SetClickCmd(command);
    return button;
  }

  CEditText* AddField(int16_t v) {
    auto* field = new CEditText;
    field->IEditText(dialog->itsPanorama, dialog->itsPanorama, 150, 16, 10, v, sizFixedSticky, sizFixedSticky,
                     1000);
    // Lets the field take the keyboard, which the Tab test needs.
    field->SetCanBeGopher(true);
    return field;
  }

  // Queues the key and plays it at once, so the command log can be checked on the next line.
  void PressNow(uint8_t keyCode, uint8_t character, uint16_t modifiers = 0) {
    Press(keyCode, character, modifiers);
    RunScript();
  }
};

TEST_F(DialogClass, ReturnAndEscapeClickTheirButtons) {
  MakeDialog(false);
  EXPECT_EQ(dialog->itsPanorama->GetID(), int32_t('pano'));
  EXPECT_EQ(dialog->itsPanorama->itsEnclosure, dialog) << "no scroll pane without bars";
  EXPECT_FALSE(dialog->scrollable);
  CButton* ok = AddButton(cmdOK, 10);
  CButton* cancel = AddButton(cmdCancel, 40);
  RunScript();
  // The dialog itself has the keyboard, as there is no field to pass the keys up.
  dialog->BecomeGopher(true);

  PressNow(kVK_Return, kReturnCharCode);
  EXPECT_TRUE(dir->commands.empty()) << "no default button yet";
  // No button has command 555, so there is no default button until cmdOK is named.
  dialog->SetDefaultCmd(555);
  EXPECT_EQ(dialog->defaultButton, nullptr);
  dialog->SetDefaultCmd(cmdOK);
  EXPECT_EQ(dialog->defaultButton, ok);
  PressNow(kVK_Return, kReturnCharCode);
  PressNow(kVK_Escape, kEscapeCharCode);
  PressNow(kVK_ANSI_Period, '.', cmdKey);
  // The log is never cleared: one Return, then Escape and Command-period, which both press Cancel.
  EXPECT_EQ(dir->commands, (std::vector<int32_t>{cmdOK, cmdCancel, cmdCancel}));

  dialog->SetCmdEnable(cmdCancel, false);
  EXPECT_FALSE(cancel->IsActive());
  PressNow(kVK_Escape, kEscapeCharCode);
  // First the button is inactive, then it is gone; the count has to stay at 3 both times.
  cancel->Dispose();
  PressNow(kVK_Escape, kEscapeCharCode);
  EXPECT_EQ(dir->commands.size(), 3u) << "an inactive or missing Cancel button does nothing";
  dialog->SetDefaultButton(nullptr);
  PressNow(kVK_Return, kReturnCharCode);
  EXPECT_EQ(dir->commands.size(), 3u);
}

// Tab wraps round the fields; the field that takes the keyboard is
// scrolled into view with 2 pixels round it.
TEST_F(DialogClass, TabScrollsTheFieldIntoView) {
  MakeDialog(true);
  EXPECT_TRUE(dialog->scrollable);
  EXPECT_EQ(dialog->itsPanorama->itsEnclosure->GetID(), int32_t('scpn'));
  // The bounds are made larger than the window so that there is room to scroll; the later
  // ASSERT_LT makes sure that the field at 400 starts out of sight.
  LongRect bounds{0, 0, 600, 600};
  dialog->itsPanorama->SetBounds(&bounds);
  CEditText* top = AddField(20);
  CEditText* far = AddField(400);
  RunScript();
  int16_t spanH, spanV;
  dialog->itsPanorama->GetFrameSpan(&spanH, &spanV);
  ASSERT_LT(spanV, 400);

  dialog->DoTab(false);
  EXPECT_EQ(gGopher, far) << "back from none to the last";
  LongPt position;
  dialog->itsPanorama->GetPosition(&position);
  // Scrolled down just far enough: the field's bottom, 416, plus 2 pixels meets the lower edge of
  // the view. With a span of 200, for example, the position would be 218.
  EXPECT_EQ(position.v, 400 + 16 + 2 - spanV);
  EXPECT_EQ(position.h, 0);

  dialog->DoTab(true);
  EXPECT_EQ(gGopher, top) << "on from the last to the first";
  dialog->itsPanorama->GetPosition(&position);
  // Going up, the upper edge decides: the field's top, 20, less 2 gives 18.
  EXPECT_EQ(position.v, 20 - 2);
}

// Closing checks the fields: a refused one keeps the window open.
TEST_F(DialogClass, CloseWaitsForValidFields) {
  MakeDialog(false);
  // Counted after MakeDialog, so the dialog's own director is included and a completed close gives
  // one less.
  const int32_t directors = app->NumDirectors();
  auto* field = new CDialogText;
  field->IDialogText(dialog->itsPanorama, dialog->itsPanorama, 150, 16, 10, 10, sizFixedSticky, sizFixedSticky,
                     1000);
  // The field must be filled in, so while it is empty Close is refused with alert 160 and the
  // field gets the keyboard.
  field->SetConstraints(true, CDialogText::kNoLimit);
  RunScript();
  dialog->Close();
  EXPECT_EQ(app->NumDirectors(), directors);
  EXPECT_EQ(gGopher, field);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 160);
  SetText(field, "filled");
  // This time the close goes through and removes the director, so neither dir nor dialog may be
  // used after it.
  dialog->Close();
  EXPECT_EQ(app->NumDirectors(), directors - 1);
}

}  // namespace
