// The file dialogs: choosing files to open, a file to save into, and asking
// whether to save a document's changes. The layer draws them with
// its own windows and controls and runs them modally; while one is up, the
// event callback sees the events of other windows (updates, activates) so
// the program can redraw them.
//
// The open and save dialogs list one folder, folders first; they start in
// the folder the last confirmed dialog ended in (first the user's Documents
// folder). An installed responder (gNavResponder) answers in place of the
// windows, acting on the same dialog state a person would.
#pragma once

#include <vector>

#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/windows/Windows.h"

typedef uint32_t NavDialogOptionFlags;
enum : NavDialogOptionFlags {
  kNavAllowStationery = 0x0020,
  kNavAllowMultipleFiles = 0x0080,
  kNavSupportPackages = 0x1000,
  kNavDefaultNavDlogOptions = kNavAllowMultipleFiles,
};

// One entry of the save dialog's format pop-up.
struct NavMenuItemSpec {
  OSType menuCreator;
  OSType menuType;
  Str255 menuItemName;
};
// A handle holding NavMenuItemSpec records one after another.
typedef Handle NavMenuItemSpecArrayHandle;

struct NavDialogOptions {
  NavDialogOptionFlags dialogOptionFlags;
  Point location;  // the window's top-left, global; (-1, -1) centres it
  Str255 clientName;
  Str255 windowTitle;
  Str255 actionButtonLabel;  // empty: the dialog's own word
  Str255 cancelButtonLabel;
  Str255 savedFileName;  // the save dialog's proposed name; the asking dialogs' document name
  Str255 message;
  NavMenuItemSpecArrayHandle popupExtension;  // save dialog: the format pop-up, owned by the caller
};

// The list of file types the open dialog shows, in a handle. Folders are
// always shown; a count of 0 shows every file.
struct NavTypeList {
  OSType componentSignature;
  int16_t reserved;
  int16_t osTypeCount;
  OSType osType[1];
};
typedef NavTypeList** NavTypeListHandle;
static_assert(offsetof(NavTypeList, reserved) == 4 && offsetof(NavTypeList, osTypeCount) == 6 &&
              offsetof(NavTypeList, osType) == 8);

// What a confirmed open or save dialog chose. The save dialog's selection
// is the one file to save into (it need not exist yet); fileType is the
// type to save it as: the type given to NavPutFile, or the chosen format
// pop-up entry's menuType.
struct NavReplyRecord {
  Boolean validRecord = false;
  Boolean replacing = false;
  Boolean isStationery = false;
  OSType fileType = 0;
  std::vector<FSSpec> selection;
};

typedef struct NavDialogState* NavContext;

typedef int32_t NavEventCallbackMessage;
enum : NavEventCallbackMessage {
  kNavCBEvent = 0,            // eventData.eventDataParms.event: an event for another window
  kNavCBStart = 1,            // the dialog is about to show
  kNavCBTerminate = 2,        // the dialog has closed
  kNavCBPopupMenuSelect = 3,  // eventData.eventDataParms.param: the chosen NavMenuItemSpec
};

struct NavCBRec {
  NavContext context;
  WindowRef window;  // null when a responder answers
  struct {
    union {
      EventRecord* event;
      void* param;
    } eventDataParms;
  } eventData;
};
typedef NavCBRec* NavCBRecPtr;

typedef void (*NavEventProcPtr)(NavEventCallbackMessage selector, NavCBRecPtr params, void* callBackUD);
typedef NavEventProcPtr NavEventUPP;

struct NavFileOrFolderInfo {
  Boolean isFolder;
  FInfo finderInfo;  // files only
};
typedef int16_t NavFilterModes;
enum : NavFilterModes { kNavFilteringBrowserList = 0 };
// True to show the item in the list.
typedef Boolean (*NavObjectFilterProcPtr)(const FSSpec* item, const NavFileOrFolderInfo* info, void* callBackUD,
                                          NavFilterModes filterMode);
typedef NavObjectFilterProcPtr NavObjectFilterUPP;

typedef uint32_t NavAskSaveChangesAction;
enum : NavAskSaveChangesAction { kNavSaveChangesClosingDocument = 1, kNavSaveChangesQuittingApplication = 2 };
typedef uint32_t NavAskSaveChangesResult;
enum : NavAskSaveChangesResult {
  kNavAskSaveChangesSave = 1,
  kNavAskSaveChangesCancel = 2,
  kNavAskSaveChangesDontSave = 3
};

typedef int32_t NavCustomControlMessage;
enum : NavCustomControlMessage {
  kNavCtlGetEditFileName = 1,   // parms: Str255 out, the save dialog's name
  kNavCtlSetEditFileName = 2,   // parms: ConstStr255Param
  kNavCtlSelectCustomType = 3,  // parms: const NavMenuItemSpec*, an entry of the format pop-up
};

// Empty texts, (-1, -1), no pop-up and kNavDefaultNavDlogOptions.
OSErr NavGetDefaultDialogOptions(NavDialogOptions* options);

// The open dialog: the chosen files, or several with kNavAllowMultipleFiles.
// typeList (may be null) and filterProc (may be null) both decide which
// files show. userCanceledErr when cancelled; memFullErr or another error
// when the dialog could not be shown (unimpErr: no responder and no host
// display); the reply is then not valid.
OSErr NavGetFile(NavReplyRecord* reply, const NavDialogOptions* options, NavEventUPP eventProc,
                 NavObjectFilterUPP filterProc, NavTypeListHandle typeList, void* callBackUD);
// The save dialog: a folder and a name. Choosing the name of an existing
// file asks whether to replace it (the reply's replacing flag); the name of
// an existing folder is refused. Results as NavGetFile.
OSErr NavPutFile(NavReplyRecord* reply, const NavDialogOptions* options, NavEventUPP eventProc, OSType fileType,
                 OSType fileCreator, void* callBackUD);
// Save, Don't Save or Cancel for the document savedFileName. A dialog that
// cannot be shown answers Cancel with noErr, so that no caller takes a
// failure for Don't Save and loses the changes.
OSErr NavAskSaveChanges(const NavDialogOptions* options, NavAskSaveChangesAction action, NavAskSaveChangesResult* reply,
                        NavEventUPP eventProc, void* callBackUD);
OSErr NavDisposeReply(NavReplyRecord* reply);

// Acts on a running save dialog from its event callback. paramErr for a
// message the dialog does not take or an entry not in its pop-up.
OSErr NavCustomControl(NavContext context, NavCustomControlMessage selector, void* parms);

// The folder the next open or save dialog starts in.
void NavSetStartFolder(int16_t vRefNum, int32_t dirID);
