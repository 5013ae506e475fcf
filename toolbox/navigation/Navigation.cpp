/*
 * Implements the public dialog calls over a NavDialogState. The open and save calls build a state
 * and pass it to RunFileDialog, which lets an installed responder answer or else runs the window,
 * and fills the reply on success. The save-changes question needs no such state and goes to the
 * responder or a question window directly. NavCustomControl works the other way: a callback uses
 * it to read or change the state of the save dialog that called it.
 */
#include "toolbox/navigation/Navigation.h"

#include <algorithm>
#include <cstring>

#include "toolbox/dialogs/PascalText.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/navigation/FileDialogWindow.h"
#include "toolbox/navigation/NavQuestions.h"
#include "toolbox/navigation/NavResponder.h"
#include "toolbox/navigation/QuestionWindow.h"

NavResponder* gNavResponder = nullptr;

namespace {

// True when the list offers the type; a list of no types (or one too
// short to hold its header) offers all. A count past the handle's end
// counts only the types the handle holds.
bool TypeListed(NavTypeListHandle typeList, OSType type) {
  const size_t header = offsetof(NavTypeList, osType);
  Handle h = reinterpret_cast<Handle>(typeList);
  if (!h || !*h || size_t(GetHandleSize(h)) < header || (*typeList)->osTypeCount <= 0) return true;
  const NavTypeList& list = **typeList;
  // The size check above keeps this subtraction from wrapping below zero. A count of 5 in a handle
  // with room for 2 types gives 2.
  size_t count = std::min<size_t>(size_t(list.osTypeCount), (size_t(GetHandleSize(h)) - header) / sizeof(OSType));
  for (size_t i = 0; i < count; ++i)
    if (list.osType[i] == type) return true;
  return false;
}

// Runs an open or save dialog through the responder or its window.
OSErr RunFileDialog(NavDialogState& state, NavReplyRecord* reply) {
  *reply = NavReplyRecord{};
  // Both early returns come before kNavCBStart, so a callback that is told of a start is also told
  // of the end.
  if (!gNavResponder && !IsHostInstalled()) return unimpErr;
  if (!state.Start()) return fnfErr;
  state.Notify(kNavCBStart, nullptr);
  bool replacing = false;
  OSErr err = userCanceledErr;
  if (gNavResponder) {
    // The error stays userCanceledErr while an answer leads nowhere, so entering a folder, a
    // refused name or a declined replacement asks again. A false from the responder leaves the
    // loop with that same error, as a cancel.
    while (err == userCanceledErr && gNavResponder->FileDialog(state)) {
      NavConfirmation confirmed = state.Confirm();
      // Replace is asked just when a file of the name exists; the flag is worked out anew on each
      // pass, so an earlier answer does not linger.
      replacing = confirmed == NavConfirmation::kAskReplace && gNavResponder->Replace(state);
      if (confirmed == NavConfirmation::kChosen || replacing) err = noErr;
    }
  } else {
    err = RunFileDialogWindow(state, &replacing);
  }
  state.Notify(kNavCBTerminate, nullptr);
  // Filled after the terminate callback; a cancelled dialog leaves the empty reply set at the
  // start.
  if (err == noErr) state.FillReply(reply, replacing);
  return err;
}

}  // namespace

OSErr NavGetDefaultDialogOptions(NavDialogOptions* options) {
  *options = NavDialogOptions{};
  options->dialogOptionFlags = kNavDefaultNavDlogOptions;
  options->location = Point{-1, -1};
  return noErr;
}

OSErr NavGetFile(NavReplyRecord* reply, const NavDialogOptions* options, NavEventUPP eventProc,
                 NavObjectFilterUPP filterProc, NavTypeListHandle typeList, void* callBackUD) {
  auto filter = [filterProc, typeList, callBackUD](const FSSpec& item, const NavFileOrFolderInfo& info) {
    // The type list applies to files alone, so folders stay available for navigation. The caller's
    // filter then sees folders and files of listed types, and can still drop either. The type
    // list's handle is read during each listing, so it must stay valid while the dialog runs.
    if (!info.isFolder && !TypeListed(typeList, info.finderInfo.fdType)) return false;
    return !filterProc || filterProc(&item, &info, callBackUD, kNavFilteringBrowserList) != 0;
  };
  NavDialogState state(NavDialogKind::kOpen, *options, eventProc, callBackUD, filter);
  return RunFileDialog(state, reply);
}

OSErr NavPutFile(NavReplyRecord* reply, const NavDialogOptions* options, NavEventUPP eventProc, OSType fileType,
                 OSType /*fileCreator*/, void* callBackUD) {
  // A null filter lists all visible items, so existing names can be seen and picked.
  NavDialogState state(NavDialogKind::kSave, *options, eventProc, callBackUD, nullptr);
  state.fileType = fileType;
  return RunFileDialog(state, reply);
}

OSErr NavAskSaveChanges(const NavDialogOptions* options, NavAskSaveChangesAction action, NavAskSaveChangesResult* reply,
                        NavEventUPP eventProc, void* callBackUD) {
  *reply = kNavAskSaveChangesCancel;
  if (gNavResponder) {
    *reply = gNavResponder->AskSaveChanges(options->savedFileName, action);
    return noErr;
  }
  // With nothing to show the question on, the answer stays at the preset cancel, so the caller
  // does not take it as leave to discard changes.
  if (!IsHostInstalled()) return noErr;
  Str255 question;
  SaveChangesQuestion(options->savedFileName, action, question);
  static constexpr PascalLiteral kDetail("Your changes will be lost if you don\xD5t save them.");
  static constexpr PascalLiteral kSave("Save");
  static constexpr PascalLiteral kCancel("Cancel");
  static constexpr PascalLiteral kDontSave("Don\xD5t Save");
  QuestionWindow window(question, kDetail, {{kSave, 0}, {kCancel, 0}, {kDontSave, 'd'}}, 0, 1, options->location);
  // Must keep the order of the buttons above, since the button's index picks the answer: 2 is
  // Don't Save.
  static const NavAskSaveChangesResult kAnswers[] = {kNavAskSaveChangesSave, kNavAskSaveChangesCancel,
                                                     kNavAskSaveChangesDontSave};
  int chosen = window.Ask(NavForward(eventProc, callBackUD, nullptr));
  // A negative result means no button was chosen and keeps the preset cancel.
  if (chosen >= 0) *reply = kAnswers[chosen];
  return noErr;
}

OSErr NavDisposeReply(NavReplyRecord* reply) {
  *reply = NavReplyRecord{};
  return noErr;
}

OSErr NavCustomControl(NavContext context, NavCustomControlMessage selector, void* parms) {
  // The name and formats belong to save dialogs, so an open dialog's context is refused.
  if (!context || !parms || context->kind != NavDialogKind::kSave) return paramErr;
  switch (selector) {
    case kNavCtlGetEditFileName: {
      auto* name = static_cast<unsigned char*>(parms);
      // Cut to what the length byte can hold; the caller's buffer needs that many bytes plus one,
      // at most 256.
      name[0] = uint8_t(std::min<size_t>(context->name.size(), 255));
      std::memcpy(name + 1, context->name.data(), name[0]);
      break;
    }
    case kNavCtlSetEditFileName: {
      auto* name = static_cast<const unsigned char*>(parms);
      // Changes the string alone; the name field takes it up when it is next drawn or used.
      context->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
      break;
    }
    case kNavCtlSelectCustomType: {
      auto* wanted = static_cast<const NavMenuItemSpec*>(parms);
      size_t i = 0;
      // Type and creator must both match, and the first match wins. An unknown pair leaves the
      // choice unchanged.
      while (i < context->formats.size() && (context->formats[i].menuType != wanted->menuType ||
                                             context->formats[i].menuCreator != wanted->menuCreator))
        ++i;
      if (i == context->formats.size()) return paramErr;
      // Set directly and not through ChooseFormat, so a callback selecting a format does not
      // trigger its own kNavCBPopupMenuSelect.
      context->formatChoice = i;
      break;
    }
    default:
      return paramErr;
  }
  // Under a responder there is no window to redraw. Otherwise the whole window is invalidated, so
  // the new name or format appears at the next update.
  if (context->window) {
    Rect all;
    InvalWindowRect(context->window, GetWindowPortBounds(context->window, &all));
  }
  return noErr;
}
