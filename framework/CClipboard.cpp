/*
 * Moves data between memory blocks and the system scrap, and shows the scrap in a window if one
 * was asked for. PutData writes a flavour and then has UpdateDisplay rebuild the view: GetData
 * fetches a picture or else text, MakeClipView wraps the block in a view, and the scroll pane
 * installs it. The rebuild is skipped while windowShown is false. Suspend and Resume hide and
 * reshow the window without changing windowShown, so it records what the user chose.
 */
#include "framework/CClipboard.h"

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CPicture.h"
#include "framework/CScrollPane.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/scrap/Scrap.h"

REGISTER_CLASS(CClipboard, CDirector);

CClipboard* gClipboard = nullptr;
int16_t gClipTextWidth = 1000;

namespace {

ScrapRef CurrentScrap() {
  ScrapRef scrap = nullptr;
  // Fetched anew for each operation, because a scrap reference goes stale once the scrap is
  // cleared.
  if (OSStatus err = GetCurrentScrap(&scrap)) Failure(int16_t(err), 0);
  return scrap;
}

}  // namespace

void CClipboard::IClipboard(CBureaucrat* application, Boolean withWindow) {
  IDirector(static_cast<CDirectorOwner*>(application));
  itsContents = nullptr;
  itsScrollPane = nullptr;
  scrapSize = 0;
  privateChanged = windowShown = false;
  if (!withWindow) return;
  auto* window = new CWindow;
  itsWindow = window;
  window->IWindow(kWindowID, false, gDesktop, this);
  auto* scrollPane = new CScrollPane;
  scrollPane->IScrollPane(window, this, 1, 1, 0, 0, sizElastic, sizElastic, true, true, true);
  itsScrollPane = scrollPane;
  scrollPane->FitToEnclFrame(true, true);
}

void CClipboard::Dispose() {
  if (gClipboard == this) gClipboard = nullptr;
  CDirector::Dispose();
}

void CClipboard::SetToggleText(int16_t item) {
  Str255 text;
  GetIndString(text, kFrameworkTexts, item);
  if (gBartender) gBartender->SetCmdText(cmdToggleClipboard, text);
}

void CClipboard::Toggle() {
  if (!itsWindow) return;
  if (windowShown && gDesktop->GetTopWindow() == itsWindow) {
    CloseWind(itsWindow);
    return;
  }
  itsWindow->Select();
  // Must be set before UpdateDisplay, which returns at once while it is false; the contents are
  // therefore built at each opening.
  windowShown = true;
  UpdateDisplay();
  SetToggleText(kHideClipboardText);
}

void CClipboard::CloseWind(CWindow* window) {
  window->Hide();
  windowShown = false;
  Deactivate();
  SetToggleText(kShowClipboardText);
}

Boolean CClipboard::Close(Boolean) {
  if (windowShown) {
    // Suspend hid the window with HideSuspend, so ShowResume undoes that before the window is
    // hidden for good.
    if (gInBackground) itsWindow->ShowResume();
    CloseWind(itsWindow);
  }
  return true;
}

void CClipboard::Suspend() {
  if (Status() == 1) {
    ConvertPrivate();
    ScrapConverted();
  }
  if (windowShown) itsWindow->HideSuspend();
  if (active && itsWindow) {
    itsWindow->Deactivate();
    // Set again in case deactivating the window cleared it: Resume reactivates the window and
    // takes the gopher role only when active is true.
    active = true;
  }
}

void CClipboard::Resume() {
  if (windowShown) itsWindow->ShowResume();
  if (active && itsWindow) {
    itsWindow->Activate();
    BecomeGopher(true);
  }
}

void CClipboard::PutGlobalScrap(ResType flavor, Handle data) {
  ScrapRef scrap = CurrentScrap();
  int8_t state = HGetState(data);
  // The scrap call reads through *data, so the block must not move meanwhile. The caller's lock
  // state is restored before Failure can leave the method.
  HLock(data);
  OSStatus err = PutScrapFlavor(scrap, flavor, kScrapFlavorMaskNone, GetHandleSize(data), *data);
  HSetState(data, state);
  if (err) Failure(int16_t(err), 0);
}

Boolean CClipboard::GetGlobalScrap(ResType flavor, Handle data) {
  ScrapRef scrap = CurrentScrap();
  Size size = 0;
  OSStatus err = GetScrapFlavorSize(scrap, flavor, &size);
  // A missing flavour is an answer, not an error; data has not been touched yet.
  if (err == noTypeErr) {
    scrapSize = noTypeErr;
    return false;
  }
  if (err) Failure(int16_t(err), 0);
  // Resized before it is locked, since a locked block may be unable to grow.
  ResizeHandleOrFail(data, size);
  int8_t state = HGetState(data);
  HLock(data);
  err = GetScrapFlavorData(scrap, flavor, &size, *data);
  HSetState(data, state);
  if (err) Failure(int16_t(err), 0);
  scrapSize = int32_t(size);
  return true;
}

void CClipboard::EmptyGlobalScrap() {
  if (OSStatus err = ClearCurrentScrap()) Failure(int16_t(err), 0);
}

void CClipboard::PutData(ResType flavor, Handle data) {
  PutGlobalScrap(flavor, data);
  PrivateChanged();
}

Boolean CClipboard::GetData(ResType flavor, Handle* data) {
  // Starts empty and grows in GetGlobalScrap; it is disposed here both after a failure and when
  // the flavour is missing.
  Handle h = NewHandleOrFail(0);
  Boolean found = false;
  TRY { found = GetGlobalScrap(flavor, h); }
  CATCH(code) {
    DisposeHandle(h);
    RERAISE;
  }
  ENDTRY
  if (!found) {
    DisposeHandle(h);
    h = nullptr;
  }
  *data = h;
  return found;
}

int32_t CClipboard::DataSize(ResType flavor) {
  ScrapRef scrap = CurrentScrap();
  Size size = 0;
  // Any error counts as size 0 here, whereas GetGlobalScrap raises errors and records a missing
  // flavour as noTypeErr.
  scrapSize = GetScrapFlavorSize(scrap, flavor, &size) == noErr ? int32_t(size) : 0;
  return scrapSize;
}

void CClipboard::PrivateChanged() {
  privateChanged = true;
  UpdateDisplay();
}

void CClipboard::UpdateDisplay() {
  if (!windowShown) return;
  if (itsContents) {
    // Done while the old view still exists, so its area is redrawn even when nothing replaces it.
    itsContents->Refresh();
    __ForgetObject(itsContents);
    // Leaves the scroll pane no pointer to the old view if the scrap has neither picture nor text
    // and the method returns early.
    itsScrollPane->itsPanorama = nullptr;
  }
  ResType kind = 'PICT';
  Handle data = nullptr;
  if (!GetData(kind, &data)) {
    kind = 'TEXT';
    if (!GetData(kind, &data)) return;
  }
  itsContents = MakeClipView(kind, data);
  if (!itsContents) return;
  itsScrollPane->InstallPanorama(itsContents);
  itsContents->Refresh();
}

CPanorama* CClipboard::MakeClipView(ResType kind, Handle data) {
  CPanorama* view = nullptr;
  TRY {
    if (kind == 'PICT') {
      auto* picture = new CPicture;
      view = picture;
      picture->IPicture(itsScrollPane, this, 1, 1, 0, 0, sizElastic, sizElastic);
      picture->SetMacPicture(data);
      // The picture owns the block from here; null keeps the cleanup below from disposing it a
      // second time.
      data = nullptr;
      picture->FitToEnclosure(true, true);
    } else if (kind == 'TEXT') {
      view = MakeTextView(data);
      // MakeTextView has disposed the block by now. If it fails instead, data is still set and the
      // handler below frees it.
      data = nullptr;
    }
  }
  CATCH(code) {
    if (view) view->Dispose();
    if (data) DisposeHandle(data);
    RERAISE;
  }
  ENDTRY
  if (data) DisposeHandle(data);
  return view;
}

// A failure disposes the half-made view and leaves data to the caller.
CPanorama* CClipboard::MakeTextView(Handle data) {
  auto* text = new CEditText;
  TRY {
    text->IEditText(itsScrollPane, this, 1, 1, 0, 0, sizElastic, sizElastic, gClipTextWidth);
    text->Specify(false, false, false);
    text->FitToEnclosure(true, true);
    Rect inset{2, 2, -2, -2};
    text->ChangeSize(&inset, false);
    text->SetTextHandle(data);
  }
  CATCH(code) {
    // MakeClipView has not received this view yet, so its handler cannot dispose it.
    text->Dispose();
    RERAISE;
  }
  ENDTRY
  DisposeHandle(data);
  return text;
}
