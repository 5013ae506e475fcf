// What an open or save dialog holds while it runs, and the actions a person
// takes on it. The dialog's window shows this state and acts through it; a
// responder (NavResponder.h) acts on it directly.
#pragma once

#include <string>
#include <vector>

#include "toolbox/dialogs/ModalWindow.h"
#include "toolbox/navigation/FolderBrowser.h"

enum class NavDialogKind { kOpen, kSave };

// What confirming the dialog leads to.
enum class NavConfirmation {
  kChosen,         // the reply can be filled
  kAskReplace,     // save: a file of the name exists; ask before replacing it
  kEnteredFolder,  // open: the one selected item was a folder, now listed
  kRefused,        // nothing to choose: no file selected, an empty or bad name, a folder's name
};

struct NavDialogState {
  NavDialogState(NavDialogKind kind, const NavDialogOptions& options, NavEventUPP eventProc, void* callBackUD,
                 FolderBrowser::Filter filter);

  NavDialogKind kind;
  NavDialogOptions options;
  NavEventUPP eventProc;
  void* callBackUD;
  FolderBrowser browser;
  std::vector<size_t> selected;          // entry indexes, in the order of the list
  std::string name;                      // save: the name field, Mac Roman
  OSType fileType = 0;                   // save: the type to save as without a format pop-up
  std::vector<NavMenuItemSpec> formats;  // save: the format pop-up's entries
  size_t formatChoice = 0;               // index into formats
  WindowRef window = nullptr;            // while the window shows it

  // ---- Actions ----

  // Lists the start folder; false when no folder could be listed.
  bool Start();
  // Into the folder entry; false for a file.
  bool Enter(size_t index);
  bool Up();
  // Selects one entry (with extend, adds it to the selection of an open
  // dialog with kNavAllowMultipleFiles). A file chosen in a save dialog
  // puts its name in the name field.
  void Select(size_t index, bool extend);
  void ClearSelection() { selected.clear(); }
  bool IsSelected(size_t index) const;
  // Selects the entry of that name; false when the list has none.
  bool SelectNamed(ConstStr255Param entryName, bool extend);
  // Picks the pop-up entry at index and tells the event callback.
  void ChooseFormat(size_t index);

  NavConfirmation Confirm();
  // A confirmed dialog's answer; the folder it ended in is where the next
  // one starts.
  void FillReply(NavReplyRecord* reply, bool replacing) const;

  // Calls the event callback, when there is one.
  void Notify(NavEventCallbackMessage selector, void* param);

 private:
  // The FSSpec the name field names in the listed folder.
  OSErr NamedSpec(FSSpec* spec) const;
};

// Hands other windows' events, while a dialog is up, to its event callback
// (kNavCBEvent); null without a callback.
ModalWindow::Forward NavForward(NavEventUPP eventProc, void* callBackUD, NavContext context);
