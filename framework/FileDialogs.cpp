/*
 * Runs the Navigation Services dialogs for opening, saving and confirming a close, and turns their
 * replies into error codes or answer constants. The open and save paths share one shape: fill the
 * options from the defaults, override fields, run the dialog, turn an invalid reply into
 * userCanceledErr, copy out what the caller needs, then dispose of the reply and of any handle
 * built for the call. Opened files leave either as a caller's list or as an Apple event the
 * program sends to itself. No state is kept between calls.
 */
#include "framework/FileDialogs.h"

#include <cstring>

#include "foundation/Strings.h"
#include "framework/CDesktop.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/processes/Processes.h"

namespace {

// Asks the Process Manager for the current process, which writes the name straight into clientName
// through the info record. If the lookup fails the name becomes the empty string, so the dialog
// still runs.
void SetClientName(Str255 clientName) {
  ProcessSerialNumber self{0, kCurrentProcess};
  ProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  info.processName = clientName;
  if (GetProcessInformation(&self, &info) != noErr) clientName[0] = 0;
}

void CopyText(Str255 field, ConstStr255Param text) {
  if (text)
    pstrcpy(field, text);
  else
    field[0] = 0;
}

// signature, a reserved word, the count, then the types; null when there
// are none or no memory.
NavTypeListHandle MakeTypeList(OSType signature, int16_t typeCount, const OSType* types) {
  if (typeCount < 1) return nullptr;
  // The record has a variable tail: the header up to osType, then one OSType per entry, so three
  // types add 12 bytes to the header.
  Handle h = NewHandle(Size(offsetof(NavTypeList, osType) + sizeof(OSType) * size_t(typeCount)));
  if (!h) return nullptr;
  auto* list = reinterpret_cast<NavTypeList*>(*h);
  list->componentSignature = signature;
  list->reserved = 0;
  list->osTypeCount = typeCount;
  std::memcpy(list->osType, types, sizeof(OSType) * size_t(typeCount));
  return reinterpret_cast<NavTypeListHandle>(h);
}

// After the first error the loop appends nothing more, and the partly filled list is disposed of
// here. The caller therefore owns a list only when the result is noErr.
OSErr MakeSelectionList(const NavReplyRecord& reply, AEDescList* list) {
  OSErr err = AECreateList(nullptr, 0, false, list);
  for (const FSSpec& spec : reply.selection)
    if (!err) err = AEPutPtr(list, 0, typeFSS, &spec, sizeof spec);
  if (err) AEDisposeDesc(list);
  return err;
}

// An open-documents event for the files, sent to this program without
// waiting for a reply.
OSErr SendOpenDocuments(const AEDescList* files) {
  const ProcessSerialNumber self{0, kCurrentProcess};
  // The descriptors start as null so that the disposals at the end are valid whichever step failed
  // and left the later ones unmade.
  AEAddressDesc target{typeNull, nullptr};
  AppleEvent event{typeNull, nullptr};
  AppleEvent reply{typeNull, nullptr};
  OSErr err = AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
  if (!err)
    err = AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &target, kAutoGenerateReturnID, kAnyTransactionID,
                             &event);
  if (!err) err = AEPutParamDesc(&event, keyDirectObject, files);
  if (!err) err = AESend(&event, &reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr);
  AEDisposeDesc(&reply);
  AEDisposeDesc(&event);
  AEDisposeDesc(&target);
  return err;
}

// One entry per item of the menu: creator and type the item's number.
NavMenuItemSpecArrayHandle MakeFormatPopup(MenuRef menu) {
  int16_t count = CountMenuItems(menu);
  // Cleared memory leaves at zero whatever entry fields the loop does not set. Menu items count
  // from 1 and the array from 0: item 3 goes to index 2 with creator and type 3.
  Handle h = NewHandleClear(Size(sizeof(NavMenuItemSpec) * size_t(count)));
  if (!h) return nullptr;
  for (int16_t i = 1; i <= count; ++i) {
    NavMenuItemSpec& entry = reinterpret_cast<NavMenuItemSpec*>(*h)[i - 1];
    entry.menuCreator = OSType(i);
    entry.menuType = OSType(i);
    GetMenuItemText(menu, i, entry.menuItemName);
  }
  return h;
}

}  // namespace

OSErr OpenFileDialog(OSType signature, int16_t typeCount, const OSType* types, NavObjectFilterUPP filter,
                     NavEventUPP eventCallback, AEDescList* selection, ConstStr255Param windowTitle,
                     ConstStr255Param message, ConstStr255Param actionLabel) {
  NavDialogOptions options;
  // The defaults fill the whole record, so they must come before any field is set.
  NavGetDefaultDialogOptions(&options);
  SetClientName(options.clientName);
  CopyText(options.windowTitle, windowTitle);
  CopyText(options.message, message);
  CopyText(options.actionButtonLabel, actionLabel);
  options.dialogOptionFlags |= kNavSupportPackages;
  NavTypeListHandle typeList = MakeTypeList(signature, typeCount, types);
  NavReplyRecord reply;
  OSErr err = NavGetFile(&reply, &options, eventCallback, filter, typeList, nullptr);
  // A cancelled dialog can return noErr with validRecord false; it is made an error here so that
  // the selection of such a reply is not read.
  if (!err && !reply.validRecord) err = userCanceledErr;
  if (!err) {
    if (selection) {
      err = MakeSelectionList(reply, selection);
    } else {
      // The event gets its own copy of the list in AEPutParamDesc, so this temporary list is
      // disposed of whether or not the send succeeded.
      AEDescList files{typeNull, nullptr};
      err = MakeSelectionList(reply, &files);
      if (!err) err = SendOpenDocuments(&files);
      AEDisposeDesc(&files);
    }
  }
  // The selection has been copied into a descriptor list by now, so the reply can go.
  NavDisposeReply(&reply);
  if (typeList) DisposeHandle(reinterpret_cast<Handle>(typeList));
  return err;
}

OSErr SaveFileDialog(ConstStr255Param defaultName, OSType fileType, OSType creator, NavEventUPP eventCallback,
                     FSSpec* spec, ConstStr255Param windowTitle, ConstStr255Param message,
                     ConstStr255Param actionLabel, Boolean* stationery, Boolean* replacing, MenuRef formatMenu) {
  NavDialogOptions options;
  NavGetDefaultDialogOptions(&options);
  // The flag is set or cleared explicitly, so the default options do not decide whether the
  // stationery choice appears.
  if (stationery)
    options.dialogOptionFlags |= kNavAllowStationery;
  else
    options.dialogOptionFlags &= ~kNavAllowStationery;
  SetClientName(options.clientName);
  CopyText(options.savedFileName, defaultName);
  CopyText(options.windowTitle, windowTitle);
  CopyText(options.message, message);
  CopyText(options.actionButtonLabel, actionLabel);
  // A null result, for want of memory, leaves the dialog without the pop-up instead of failing the
  // save.
  if (formatMenu) options.popupExtension = MakeFormatPopup(formatMenu);
  NavReplyRecord reply;
  OSErr err = NavPutFile(&reply, &options, eventCallback, fileType, creator, nullptr);
  if (!err && !reply.validRecord) err = userCanceledErr;
  if (!err) {
    // A valid reply with no file leaves *spec untouched and returns errAEDescNotFound; replacing
    // and stationery are still filled in.
    if (reply.selection.empty())
      err = errAEDescNotFound;
    else
      *spec = reply.selection.front();
    if (replacing) *replacing = reply.replacing;
    if (stationery) *stationery = reply.isStationery;
  }
  NavDisposeReply(&reply);
  if (options.popupExtension) DisposeHandle(options.popupExtension);
  return err;
}

int16_t ConfirmSaveDialog(ConstStr255Param documentName, Boolean quitting, NavEventUPP) {
  // These options start zeroed, not from the defaults as in the other two dialogs, so every field
  // that matters here is set by hand.
  NavDialogOptions options{};
  options.location = Point{-1, -1};
  SetClientName(options.clientName);
  CopyText(options.savedFileName, documentName);
  NavAskSaveChangesAction action =
      quitting ? kNavSaveChangesQuittingApplication : kNavSaveChangesClosingDocument;
  NavAskSaveChangesResult reply = 0;
  if (NavAskSaveChanges(&options, action, &reply, nullptr, nullptr) != noErr) return kConfirmCancel;
  switch (reply) {
    case kNavAskSaveChangesSave: return kConfirmSave;
    case kNavAskSaveChangesDontSave: return kConfirmDontSave;
    default: return kConfirmCancel;
  }
}

void NavEventProc(NavEventCallbackMessage selector, NavCBRecPtr params, void*) {
  // The event member of eventData has meaning only for kNavCBEvent, so the selector is tested
  // before it is read.
  if (selector != kNavCBEvent || !params || !gDesktop) return;
  const EventRecord* event = params->eventData.eventDataParms.event;
  if (event && (event->what == updateEvt || event->what == activateEvt)) gDesktop->UpdateWindows();
}

void NavEventProcExport(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData) {
  NavEventProc(selector, params, userData);
}
