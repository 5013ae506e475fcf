// Answers the file dialogs in place of their windows, for tests and headless
// runs. The open and save dialogs hand the responder their state, which it
// changes as a person would (into folders, selecting entries, typing the
// name) before it confirms or cancels.
#pragma once

#include "toolbox/navigation/NavDialogState.h"

class NavResponder {
 public:
  virtual ~NavResponder() = default;
  // True confirms the dialog as it stands; the dialog asks again while a
  // confirmation leads nowhere (a folder entered, a refused name), so a
  // responder must cancel (false) at last.
  virtual bool FileDialog(NavDialogState& dialog) = 0;
  // Whether to replace the existing file of the save dialog's name.
  virtual bool Replace(NavDialogState& dialog) = 0;
  virtual NavAskSaveChangesResult AskSaveChanges(ConstStr255Param documentName, NavAskSaveChangesAction action) = 0;
};

// Null: the dialogs show their windows.
extern NavResponder* gNavResponder;
