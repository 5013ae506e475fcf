/*
 * Runs dialogs and alerts from opening to the button that ends them. IDialogDir makes the window,
 * BeginDialog picks the first field, and DoModalDialog handles events until endCmd is no longer 0.
 * Buttons reach DoCommand, and EndDialog stores the command: a modal dialog then leaves its loop
 * and stays for the caller to dispose, while another closes at once. DialogAlert runs all these
 * steps for one alert.
 */
#include "framework/CDialogDir.h"

#include <cstring>

#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CButton.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CDialogWindow.h"
#include "framework/Commands.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/files/Resources.h"

REGISTER_CLASS(CDialogDir, CDirector);

namespace {

constexpr uint8_t kMaxSubstituted = 254;
constexpr int32_t kNoMessageText = 13702;  // shown by alert 180 for an empty message

// Where an alert shows message n: the title (message n) and the text item
// (message n + 1), or only the text item (message n).
struct AlertLayout {
  int16_t alertID;
  Boolean titled;
  int16_t textItem;
};
constexpr AlertLayout kAlertLayouts[] = {{160, true, 2}, {170, true, 3}, {175, true, 4}, {180, false, 2}};

void SetItemText(CDialogDir* dir, int16_t item, ConstStr255Param text) {
  const unsigned char* shown = text;
  Str255 buffer;
  // ParamSub may point shown into buffer, so buffer must last until the text has been set.
  ParamSub(&shown, buffer);
  if (CView* view = dir->Item(item); view && member(view, CAbstractText))
    static_cast<CAbstractText*>(view)->SetTextString(shown);
}

// Alert 170 with message 500 takes its title from 500 and the text of item 3 from 501; alert 180
// uses 500 for item 2 alone. An alert ID outside the table changes nothing.
void ShowMessage(CDialogDir* dir, int16_t alertID, int32_t message) {
  for (const AlertLayout& layout : kAlertLayouts) {
    if (layout.alertID != alertID) continue;
    Str255 text;
    if (layout.titled) {
      dir->GetWindow()->SetTitle(PStrX(text, message));
      SetItemText(dir, layout.textItem, PStrX(text, message + 1));
    } else {
      if (PStrX(text, message)[0] == 0) PStrX(text, kNoMessageText);
      SetItemText(dir, layout.textItem, text);
    }
  }
}

}  // namespace

void ParamSub(const unsigned char** text, Str255 buffer) {
  // Text without a '^' has nothing to replace, so the pointer is left alone and buffer stays
  // unused.
  if (!std::memchr(*text + 1, '^', (*text)[0])) return;
  ParamSubstitute(*text, buffer, kMaxSubstituted);
  *text = buffer;
}

int16_t DialogAlert(int16_t alertID, int32_t message) {
  int32_t command;
  {
    // Disposes the alert at the end of the block, before UpdateWindows redraws what it covered.
    struct DisposeAfter {
      CDialogDir* dir = new CDialogDir;
      ~DisposeAfter() { dir->Dispose(); }
    } alert;
    CDialogDir* dir = alert.dir;
    dir->IDialogDir(gApplication, alertID);
    if (message != 0) ShowMessage(dir, alertID, message);
    // Item 3 is not a button in every layout, so its class is checked. As a button it sends
    // cmdOther, which makes the result 2.
    if (CView* third = dir->Item(3); third && member(third, CButton))
      static_cast<CButton*>(third)->SetClickCmd(cmdOther);
    gDecorator->CenterWindow(dir->GetWindow());
    dir->BeginDialog();
    command = dir->DoModalDialog(cmdOK);
  }
  gDesktop->UpdateWindows();
  return command == cmdOK ? 1 : command == cmdCancel ? 3 : 2;
}

void CDialogDir::IDialogDir(CDirectorOwner* owner, int16_t dialogID) {
  IDirector(owner);
  endCmd = 0;
  // With ID 0 the director starts without a window.
  if (dialogID == 0) return;
  auto* window = new CDialogWindow;
  itsWindow = window;
  TRY { window->IDLOGWindow(dialogID, gDesktop, this); }
  CATCH(code) {
    // A window that failed before it was made is not the director's to dispose.
    if (!OwnsWindow(window)) {
      // Cleared before the window goes, so the director is not left with a pointer to a disposed
      // window.
      itsWindow = nullptr;
      window->Dispose();
    }
    RERAISE;
  }
  ENDTRY
}

CDialogWindow* CDialogDir::DialogWindow() const { return static_cast<CDialogWindow*>(itsWindow); }

void CDialogDir::DisableTheMenus() {
  if (gBartender) gBartender->DisableMenuBar();
}

void CDialogDir::EnableTheMenus() {
  if (gBartender) gBartender->EnableMenuBar();
}

CView* CDialogDir::Item(int32_t id) { return itsWindow ? itsWindow->FindViewByID(id) : nullptr; }

int32_t CDialogDir::DoModalDialog(int32_t defaultCmd) {
  DialogWindow()->SetDefaultCmd(defaultCmd);
  itsWindow->SetModal(true);
  itsWindow->Select();
  // An earlier result would end the loop before its first event.
  endCmd = 0;
  DisableTheMenus();
  // Kept first because the next call changes gGopher; the keyboard then goes back to its former
  // holder, if there was one.
  CBureaucrat* gopher = gGopher;
  BecomeGopher(true);
  if (gopher) gopher->BecomeGopher(true);
  // One failed event is reported and the dialog goes on; a second in a row ends it with cmdCancel.
  // An event that succeeds clears the flag.
  Boolean failedLast = false;
  while (endCmd == 0) {
    TRY {
      gApplication->Process1Event();
      failedLast = false;
    }
    CATCH(code) {
      // A failure on every event would report itself for ever.
      if (failedLast)
        endCmd = cmdCancel;
      else
        FailureError();
      failedLast = true;
    }
    ENDTRY
  }
  EnableTheMenus();
  return endCmd;
}

void CDialogDir::BeginDialog() {
  itsWindow->Select();
  tGopherInfo info{};
  DialogWindow()->FindGophers(&info);
  // A dialog without a field gives the keyboard to the window itself.
  CBureaucrat* first = info.first ? static_cast<CBureaucrat*>(info.first) : itsWindow;
  itsGopher = first;
  if (member(first, CAbstractText)) static_cast<CAbstractText*>(first)->SelectAll(true);
  // An inactive director only remembers its choice in itsGopher.
  if (active) first->BecomeGopher(true);
}

Boolean CDialogDir::Validate() {
  if (!ASSERT_HOLDS(member(itsWindow, CDialogWindow))) return true;
  return DialogWindow()->Validate();
}

Boolean CDialogDir::EndDialog(int32_t command, Boolean validate) {
  if (!itsWindow) return true;
  if (validate && !Validate()) return false;
  // Stored only after the check passes, so a refused field keeps a modal loop running.
  endCmd = command;
  if (itsWindow->IsModal()) return true;
  return CDirector::Close(false);
}

void CDialogDir::DoCommand(int32_t command) {
  switch (command) {
    case cmdOK: EndDialog(command, true); break;
    case cmdCancel:
    // Cancel and Other skip the check, so a field with bad text cannot hold the user in the
    // dialog.
    case cmdOther: EndDialog(command, false); break;
    default: CDirector::DoCommand(command);
  }
}

Boolean CDialogDir::Close(Boolean quitting) {
  if (!itsWindow) return CDirector::Close(quitting);
  if (!itsWindow->IsActive()) itsWindow->Select();
  // Closing counts as Cancel but does check the fields, so a field that refuses its text keeps the
  // dialog open and the answer is false.
  return EndDialog(cmdCancel, true);
}
