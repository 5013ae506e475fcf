// The director of one dialog window: it builds the window from the dialog
// resources, runs it modally or modelessly and ends it with a command
// (100 OK, 101 Cancel, 102 a third button). The application's alerts are
// dialogs run by one of these (DialogAlert).
#pragma once

#include "framework/CDirector.h"

class CDialogWindow;

class CDialogDir : public CDirector {
  DECLARE_CLASS(CDialogDir)

 public:
  int32_t endCmd;  // the command that ended the dialog; 0 while it runs

  // With a dialog ID, a CDialogWindow built from 'DLOG' dialogID and its
  // items (-192 when a resource is missing); with 0, no window.
  void IDialogDir(CDirectorOwner* owner, int16_t dialogID);

  virtual void DisableTheMenus();
  virtual void EnableTheMenus();
  // The window's view of that ID (item number plus the builder's ID base);
  // null without a window or such a view.
  virtual CView* Item(int32_t id);
  // Runs the dialog modally until a command ends it and returns that
  // command. A failure while an event is handled is reported and the
  // dialog goes on; a second one in a row ends it with 101 unreported.
  virtual int32_t DoModalDialog(int32_t defaultCmd);
  // True when every validated text field of the window accepts its text.
  virtual Boolean Validate();
  // Brings the window to the front and gives the keyboard to its first
  // field, its text selected.
  virtual void BeginDialog();
  // Records the command; a modeless dialog then closes. False, and the
  // dialog goes on, when validation is asked for and a field refuses its
  // text.
  virtual Boolean EndDialog(int32_t command, Boolean validate);

  // 100 ends with validation, 101 and 102 without.
  void DoCommand(int32_t command) override;
  // A window's close ends the dialog as Cancel, with validation.
  Boolean Close(Boolean quitting) override;

 protected:
  CDialogWindow* DialogWindow() const;
};

// Replaces ^0..^3 in *text by gDialogParam into buffer, at most 254
// characters, and points *text at buffer; a text without "^" stays.
void ParamSub(const unsigned char** text, Str255 buffer);

// The application's alerts (installed as gApplicationHooks.alert): dialog
// alertID with message n (0: its own texts), as in DoMyAlert; a missing
// dialog fails with -192.
int16_t DialogAlert(int16_t alertID, int32_t message);
