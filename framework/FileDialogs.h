// The file dialogs the documents and the application use: files to open,
// a file to save into, and whether to save changes before a close. Each
// shows the running program's name as the client name. Nothing here
// raises: the answers are error codes (userCanceledErr for a cancelled
// open or save dialog).
#pragma once

#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/navigation/Navigation.h"

// The save-changes answers.
enum : int16_t { kConfirmSave = 1, kConfirmDontSave = 2, kConfirmCancel = 3 };

// With selection, the chosen files go there as a list of 'fss ' items
// that the caller then owns; without, the program sends itself an
// open-documents event for them. typeCount 0 offers every file.
OSErr OpenFileDialog(OSType signature, int16_t typeCount, const OSType* types, NavObjectFilterUPP filter,
                     NavEventUPP eventCallback, AEDescList* selection, ConstStr255Param windowTitle,
                     ConstStr255Param message, ConstStr255Param actionLabel);
// The chosen file into *spec. stationery (may be null) offers the
// stationery option and receives the choice; replacing (may be null)
// receives whether the file exists; formatMenu (may be null) becomes the
// format pop-up, entry i with creator and type i, whose choice only the
// event callback learns.
OSErr SaveFileDialog(ConstStr255Param defaultName, OSType fileType, OSType creator, NavEventUPP eventCallback,
                     FSSpec* spec, ConstStr255Param windowTitle, ConstStr255Param message,
                     ConstStr255Param actionLabel, Boolean* stationery, Boolean* replacing, MenuRef formatMenu);
// kConfirmSave, kConfirmDontSave or kConfirmCancel; quitting chooses the
// wording for quitting the program. A dialog that cannot be shown or gives
// no answer cancels, so that no change is lost unasked. The callback is
// not installed.
int16_t ConfirmSaveDialog(ConstStr255Param documentName, Boolean quitting, NavEventUPP eventCallback);

// The callbacks documents pass: an update or activate event for another
// window while a dialog is up has the desktop redraw every window.
void NavEventProc(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData);
void NavEventProcExport(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData);
