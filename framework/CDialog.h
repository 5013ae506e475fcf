// A dialog-style window of the framework's own: its panes sit in a
// panorama, optionally scrolling, that keeps the field with the keyboard
// in view. Return and Enter click the default button, Escape and
// Command-period the Cancel button (command 101), Tab moves the keyboard
// between fields. The program's dialogs are CDialogWindows; this class is
// registered with the others.
#pragma once

#include "framework/CWindow.h"
#include "framework/DialogFocus.h"

class CButton;
class CPane;
class CPanorama;

class CDialog : public CWindow {
  DECLARE_CLASS(CDialog)

 public:
  CButton* defaultButton;  // clicked by Return and Enter; not owned; null none
  CPanorama* itsPanorama;  // holds the panes; made by MakePanorama
  Boolean scrollable;      // the panorama scrolls both ways

  virtual void DoTab(Boolean forward);
  virtual void FindGophers(tGopherInfo* info);
  virtual CButton* FindButton(int32_t command);
  virtual void SetCmdEnable(int32_t command, Boolean enable);
  // The default button of command, when there is such a button.
  virtual void SetDefaultCmd(int32_t command);
  // Moves the default look to button (or takes it away for null).
  virtual void SetDefaultButton(CButton* button);
  // True when every validated text field accepts its text; the first that
  // refuses gets its text selected and the keyboard.
  virtual Boolean Validate();
  // Scrolls the panorama, when scrollable, so that the pane and 2 pixels
  // round it are in view.
  virtual void ScrollToPane(CPane* pane);
  // The panorama (ID 'pano') filling the window, inside a scroll pane (ID
  // 'scpn', steps of 10) with those bars when any is asked for.
  virtual void MakePanorama(Boolean hScroll, Boolean vScroll, Boolean sizeBox);

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  // Only when Validate answers true.
  void Close() override;
  // A pane that takes the keyboard is scrolled into view first.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
};
