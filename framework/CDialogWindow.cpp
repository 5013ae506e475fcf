/*
 * Turns a dialog's keystrokes into button clicks and moves of the keyboard focus. DoKeyDown tests
 * for Tab, Return or Enter, cancel and Command letters in that order and passes the rest to
 * CWindow. Buttons and fields are looked up afresh at each key, so items may be added at any time;
 * the only state kept here is defaultCmd, a command number and not a pointer.
 */
#include "framework/CDialogWindow.h"

#include <cctype>

#include "framework/CButton.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/events/KeyCodes.h"

REGISTER_CLASS(CDialogWindow, CWindow);

namespace {

struct ButtonLetter {
  int letter;
  CButton* found;
};

}  // namespace

void CDialogWindow::IDialogWindow(int16_t windID, CDesktop* desktop, CDirector* director) {
  IWindow(windID, false, desktop, director);
  defaultCmd = 0;
}

void CDialogWindow::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  auto c = static_cast<unsigned char>(character);
  if (c == kTabCharCode) {
    DoTab((event->modifiers & shiftKey) == 0);
  } else if (c == kReturnCharCode || c == kEnterCharCode) {
    if (defaultCmd != 0) PressButton(defaultCmd);
  } else if (keyCode == kVK_Escape || IsCancelEvent(event)) {
    PressButton(cmdCancel);
  } else if (CButton* button = (event->modifiers & cmdKey) ? FindButtonByLetter(character) : nullptr) {
    button->SimulateClick();
  } else {
    CWindow::DoKeyDown(character, keyCode, event);
  }
}

void CDialogWindow::PressButton(int32_t command) {
  if (CButton* button = FindButton(command)) button->SimulateClick();
}

CButton* CDialogWindow::FindButtonByLetter(char character) {
  // The cast comes first because toupper is undefined for the negative values a signed char can
  // hold.
  ButtonLetter wanted{std::toupper(static_cast<unsigned char>(character)), nullptr};
  MatchView(
      [](CView* view, void* data) {
        if (!member(view, CButton)) return Boolean(false);
        Str255 title;
        static_cast<CButton*>(view)->GetTitle(title);
        auto* w = static_cast<ButtonLetter*>(data);
        // title is a Pascal string, its length in title[0]: "Save" has 4 there and 'S' in
        // title[1], so Command-s finds it. An empty title has no first letter to compare.
        if (title[0] == 0 || std::toupper(title[1]) != w->letter) return Boolean(false);
        w->found = static_cast<CButton*>(view);
        return Boolean(true);
      },
      &wanted);
  return wanted.found;
}

void CDialogWindow::DoTab(Boolean forward) {
  tGopherInfo info{};
  info.current = gGopher;
  FindGophers(&info);
  TabTo(forward ? info.next : info.previous);
}

void CDialogWindow::FindGophers(tGopherInfo* info) { FindGophersUnder(this, info); }

CButton* CDialogWindow::FindButton(int32_t command) { return FindButtonUnder(this, command); }

Boolean CDialogWindow::Validate() { return ValidateFieldsUnder(this); }

void CDialogWindow::Close() {
  // A refused close is silent: the window just stays, so a caller cannot assume that it has gone.
  if (Validate()) CWindow::Close();
}

void CDialogWindow::SetCmdEnable(int32_t command, Boolean enable) { EnableButton(FindButton(command), enable); }

void CDialogWindow::SetDefaultCmd(int32_t command) {
  // The old button is looked up through defaultCmd, so this must come before the new value is
  // stored. Command 0 only clears the old look, and Return then presses nothing.
  if (CButton* old = defaultCmd ? FindButton(defaultCmd) : nullptr) old->SetDefault(false);
  if (CButton* button = command ? FindButton(command) : nullptr) button->SetDefault(true);
  defaultCmd = command;
}

void CDialogWindow::Update() {
  currentEnvironment = nullptr;
  CWindow::Update();
}
