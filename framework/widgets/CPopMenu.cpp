#include "framework/widgets/CPopMenu.h"

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "toolbox/controls/ControlTemplate.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CPopMenu, CControl);

namespace {

// A control definition of the older pop-up family (procID / 16 == 200)
// becomes the system's pop-up button with the same variant from this
// system version on.
constexpr int16_t kOldPopupFamily = 200;
constexpr int16_t kOldPopupShift = 2192;
constexpr int16_t kSystemPopupVersion = 0x0800;

bool IsPopupProc(int16_t procID) { return (procID & ~0xF) == kControlPopupButtonProc; }

// The template of 'CNTL' id; a missing or damaged one is a severe error.
ControlTemplate ReadTemplate(int16_t cntlID) {
  Handle h = GetResource('CNTL', cntlID);
  CheckResource(h);
  ControlTemplate t{};
  bool parsed = ParseControlTemplate(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), &t);
  ReleaseResource(h);
  if (!parsed) CheckResource(nullptr);
  return t;
}

}  // namespace

void CPopMenu::IPopMenu(int16_t cntlID, CView* enclosure, CBureaucrat* supervisor) {
  IView(enclosure, supervisor);
  ControlTemplate t = ReadTemplate(cntlID);
  macPort = enclosure->GetMacPort();
  int16_t procID = t.procID;
  if (procID / 16 == kOldPopupFamily && gSystem.systemVersion >= kSystemPopupVersion)
    procID = int16_t(procID - kOldPopupShift);
  // The menu bar object loads the menu (or counts one more use of it); in
  // the system's menu list the control finds it and leaves it to the bar.
  // Without a menu bar object the control loads and owns its menu.
  MenuRef menu = nullptr;
  if (IsPopupProc(procID) && gBartender) {
    gBartender->AddMenu(t.min, false, 0);
    menu = gBartender->FindMacMenu(t.min);
    if (!GetMenuHandle(t.min)) InsertMenu(menu, hierMenu);
  }
  macControl = NewControl(GetWindowFromPort(macPort), &t.bounds, t.title, false, t.value, t.min, t.max, procID,
                          reinterpret_cast<SRefCon>(uintptr_t(t.refCon)));
  if (!macControl) {
    if (menu) gBartender->RemoveMenu(t.min);
    CheckResource(nullptr);
  }
  if (MenuRef own = GetControlPopupMenuHandle(macControl)) {
    Str255 title;
    GetMenuTitle(own, title);
    SetControlTitle(macControl, title);
  }
  clickCmd = 0;
  active = wantsClicks = true;

  int32_t h, v;
  enclosure->GetOrigin(&h, &v);
  hEncl = t.bounds.left + h;
  vEncl = t.bounds.top + v;
  width = int16_t(t.bounds.right - t.bounds.left);
  height = int16_t(t.bounds.bottom - t.bounds.top);
  hSizing = vSizing = sizFixedSticky;
  autoRefresh = true;
  printClip = clipFrame;
  InstallInEnclosure();
  if (t.visible) Show();
  popupMenuID = GetControlPopupMenuID(macControl);
  popupMenu = GetControlPopupMenuHandle(macControl);
}

void CPopMenu::Dispose() {
  if (macControl) DisposeControl(macControl);
  macControl = nullptr;
  if (gBartender && popupMenu && gBartender->FindMacMenu(popupMenuID) == popupMenu)
    gBartender->RemoveMenu(popupMenuID);
  popupMenu = nullptr;
  CControl::Dispose();
}

void CPopMenu::SetValue(int16_t item) {
  SetMaxValue(int16_t(CountMenuItems(popupMenu)));
  CControl::SetValue(item);
  Rect bounds;
  GetControlBounds(macControl, &bounds);
  Rect delta{0, 0, 0, int16_t(bounds.right - bounds.left - width)};
  if (delta.right != 0) ChangeSize(&delta, true);
}

void CPopMenu::DoGoodClick(int16_t) {
  SetValue(GetValue());
  if (clickCmd != 0) itsSupervisor->DoCommand(clickCmd);
}
