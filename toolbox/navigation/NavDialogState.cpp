/*
 * Holds the dialog's selection, name and format apart from its window, so a window and a responder
 * can drive it alike. Start lists a folder, the actions change the state, Confirm judges it, and
 * FillReply turns an accepted state into the answer. The selection consists of indexes into the
 * browser's entries, so moving to another folder clears it. Event callbacks receive the state
 * itself as their context, which NavCustomControl takes back.
 */
#include "toolbox/navigation/NavDialogState.h"

#include <algorithm>
#include <cstring>

#include "toolbox/memory/MacMemory.h"

namespace {

// Copies the entries out of the handle. A partial entry at the end is dropped by the division, and
// a missing handle means no formats.
std::vector<NavMenuItemSpec> FormatEntries(NavMenuItemSpecArrayHandle popup) {
  std::vector<NavMenuItemSpec> formats;
  if (!popup || !*popup) return formats;
  size_t count = size_t(GetHandleSize(popup)) / sizeof(NavMenuItemSpec);
  const auto* specs = reinterpret_cast<const NavMenuItemSpec*>(*popup);
  formats.assign(specs, specs + count);
  return formats;
}

}  // namespace

NavDialogState::NavDialogState(NavDialogKind kind, const NavDialogOptions& options, NavEventUPP eventProc,
                               void* callBackUD, FolderBrowser::Filter filter)
    : kind(kind),
      options(options),
      eventProc(eventProc),
      callBackUD(callBackUD),
      browser(std::move(filter)),
      name(reinterpret_cast<const char*>(options.savedFileName + 1), options.savedFileName[0]),
      formats(FormatEntries(options.popupExtension)) {}

bool NavDialogState::Start() {
  int16_t vRefNum;
  int32_t dirID;
  NavStartFolder(&vRefNum, &dirID);
  // Falls back to the root when the start folder cannot be listed.
  return browser.Open(vRefNum, dirID) == noErr || browser.Open(kTBVolumeRefNum, fsRtDirID) == noErr;
}

bool NavDialogState::Enter(size_t index) {
  int32_t folderID;
  if (index >= browser.Entries().size() || browser.FolderIDOf(index, &folderID) != noErr) return false;
  if (browser.Open(browser.VRefNum(), folderID) != noErr) return false;
  // Cleared after Open succeeds, since old indexes would point at unrelated entries; on failure
  // the old list and selection both stay.
  selected.clear();
  return true;
}

bool NavDialogState::Up() {
  if (!browser.Up()) return false;
  selected.clear();
  return true;
}

void NavDialogState::Select(size_t index, bool extend) {
  if (index >= browser.Entries().size()) return;
  bool multiple = kind == NavDialogKind::kOpen && (options.dialogOptionFlags & kNavAllowMultipleFiles);
  // With 2 and 5 selected, extending to 3 in a multiple-file dialog gives 2, 3, 5, and otherwise
  // just 3. Extending to a selected entry leaves it selected.
  if (!(extend && multiple)) selected.clear();
  if (!IsSelected(index)) {
    selected.push_back(index);
    // Sorted so that the reply lists files in list order, whatever order they were clicked in.
    std::sort(selected.begin(), selected.end());
  }
  const FolderEntry& entry = browser.Entries()[index];
  if (kind == NavDialogKind::kSave && !entry.info.isFolder)
    name.assign(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
}

bool NavDialogState::IsSelected(size_t index) const {
  return std::find(selected.begin(), selected.end(), index) != selected.end();
}

bool NavDialogState::SelectNamed(ConstStr255Param entryName, bool extend) {
  int index = browser.Find(entryName);
  if (index < 0) return false;
  Select(size_t(index), extend);
  return true;
}

void NavDialogState::ChooseFormat(size_t index) {
  if (index >= formats.size()) return;
  // Set before the callback runs, so the callback sees the new choice.
  formatChoice = index;
  Notify(kNavCBPopupMenuSelect, &formats[index]);
}

OSErr NavDialogState::NamedSpec(FSSpec* spec) const {
  // A Pascal string's length byte holds at most 255.
  if (name.empty() || name.size() > 255) return bdNamErr;
  Str255 pascal;
  pascal[0] = uint8_t(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());
  return FSMakeFSSpec(browser.VRefNum(), browser.DirID(), pascal, spec);
}

NavConfirmation NavDialogState::Confirm() {
  if (kind == NavDialogKind::kSave) {
    FSSpec spec;
    OSErr err = NamedSpec(&spec);
    // File not found means the name is free in an existing folder, and the spec is filled in all
    // the same; this is the plain success case of saving.
    if (err == fnfErr) return NavConfirmation::kChosen;
    if (err != noErr) return NavConfirmation::kRefused;
    FInfo info;
    // FSpGetFInfo works on files and fails for a folder, so a name taken by a folder is refused.
    return FSpGetFInfo(&spec, &info) == noErr ? NavConfirmation::kAskReplace : NavConfirmation::kRefused;
  }
  if (selected.size() == 1 && browser.Entries()[selected[0]].info.isFolder)
    return Enter(selected[0]) ? NavConfirmation::kEnteredFolder : NavConfirmation::kRefused;
  // One file is enough: a file selected with a folder is chosen and FillReply leaves the folder
  // out, while two folders alone are refused.
  for (size_t index : selected)
    if (!browser.Entries()[index].info.isFolder) return NavConfirmation::kChosen;
  return NavConfirmation::kRefused;
}

void NavDialogState::FillReply(NavReplyRecord* reply, bool replacing) const {
  reply->selection.clear();
  if (kind == NavDialogKind::kSave) {
    FSSpec spec;
    // Relies on Confirm having accepted this name, so the spec is filled even when the file does
    // not exist yet.
    NamedSpec(&spec);
    reply->selection.push_back(spec);
    reply->fileType = formats.empty() ? fileType : formats[formatChoice].menuType;
  } else {
    for (size_t index : selected)
      if (!browser.Entries()[index].info.isFolder) reply->selection.push_back(browser.SpecOf(index));
    reply->fileType = 0;
  }
  reply->validRecord = true;
  reply->replacing = replacing;
  reply->isStationery = false;
  // Reached for confirmed dialogs, so cancelling leaves the next dialog's start folder as it was.
  NavSetStartFolder(browser.VRefNum(), browser.DirID());
}

void NavDialogState::Notify(NavEventCallbackMessage selector, void* param) {
  if (!eventProc) return;
  // The record lives on the stack, so a callback must not keep its address after returning.
  NavCBRec record{this, window, {}};
  record.eventData.eventDataParms.param = param;
  eventProc(selector, &record, callBackUD);
}

ModalWindow::Forward NavForward(NavEventUPP eventProc, void* callBackUD, NavContext context) {
  if (!eventProc) return nullptr;
  // The window is read from the context at each event, because it may be set after this closure is
  // made. The closure must not outlive the state it points to.
  return [eventProc, callBackUD, context](EventRecord& event) {
    NavCBRec record{context, context ? context->window : nullptr, {}};
    record.eventData.eventDataParms.event = &event;
    eventProc(kNavCBEvent, &record, callBackUD);
  };
}
