/*
 * Creates the system controls behind push buttons, check boxes and radio buttons and turns clicks
 * into commands. DoGoodClick is the step each class varies: a push button only sends its command,
 * a check box flips its value first, and a radio button can only turn on. SendClickCmd then hands
 * clickCmd to the supervisor. The default look is the system's own under Appearance, otherwise a
 * CPaneBorder that Activate and Deactivate recolour.
 */
#include "framework/CButton.h"

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CPaneBorder.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CButton, CControl);
REGISTER_CLASS(CCheckBox, CButton);
REGISTER_CLASS(CRadioControl, CButton);

namespace {

constexpr int16_t kAquaExtraHeight = 3;
constexpr uint32_t kPressTicks = 8;
constexpr int16_t kSystemDrawsAtOnce = 0x1000;  // system version from which a press shows only after an event wait

}  // namespace

void CButton::INewButton(int16_t aWidth, int16_t aHeight, int32_t anHEncl, int32_t aVEncl, ConstStr255Param title,
                         Boolean isVisible, int16_t procID, CView* enclosure, CBureaucrat* supervisor) {
  int16_t paneHeight = gSystem.flags & kSystemAquaMenus ? int16_t(aHeight + kAquaExtraHeight) : aHeight;
  IPane(enclosure, supervisor, aWidth, paneHeight, anHEncl, aVEncl, sizFixedSticky, sizFixedSticky);
  Prepare();
  Rect r;
  FrameToWindR(&frame, &r);
  // Cuts the control back to the height asked for: with aHeight 20 under Aqua the pane is 23 high
  // and the control 20.
  r.bottom = int16_t(r.top + aHeight);
  macControl = NewControl(GetWindowFromPort(macPort), &r, title, isVisible, 0, 0, 1, procID, nullptr);
  // NewControl reports failure only by returning null, so the error code is supplied here.
  if (!macControl) Failure(memFullErr, 0);
  wantsClicks = true;
  clickCmd = 0;
}

void CButton::SendClickCmd() {
  if (clickCmd != 0) itsSupervisor->DoCommand(clickCmd);
}

void CButton::DoGoodClick(int16_t) { SendClickCmd(); }

void CButton::SimulateClick() {
  if (!IsActive()) return;
  Prepare();
  HiliteControl(macControl, kControlButtonPart);
  if (gSystem.systemVersion >= kSystemDrawsAtOnce) {
    EventRecord ignored;
    // The empty event mask leaves clicks and keys in the queue, and the wait lasts one tick at
    // most.
    WaitNextEvent(0, &ignored, 1, nullptr);
  }
  uint32_t ignoredTicks;
  Delay(kPressTicks, &ignoredTicks);
  Prepare();
  HiliteControl(macControl, kControlNoPart);
  DoGoodClick(kControlButtonPart);
}

void CButton::SetDefault(Boolean on) {
  if (gSystem.flags & kSystemAppearance) {
    // A window has a single default button, and null clears it whichever control held it.
    SetWindowDefaultButton(GetControlOwner(macControl), on ? macControl : nullptr);
    if (on) SetControlReference(macControl, this);
    return;
  }
  if (!on) {
    SetBorder(nullptr);
    return;
  }
  // An existing border is kept, so a repeated call does not build a second one.
  if (itsBorder) return;
  auto* border = new CPaneBorder;
  border->IPaneBorder(CPaneBorder::kBorderRounded);
  border->SetRounding(16, 16);
  border->SetPenSize(3, 3);
  Rect margin{-1, -1, 1, 1};
  border->SetMargin(&margin);
  SetBorder(border);
}

void CButton::Activate() {
  if (itsBorder) {
    Pattern solid;
    itsBorder->SetPattern(GetQDGlobalsBlack(&solid));
    RefreshBorder();
  }
  CControl::Activate();
}

void CButton::Deactivate() {
  if (itsBorder) {
    Pattern grey;
    itsBorder->SetPattern(GetQDGlobalsGray(&grey));
    RefreshBorder();
  }
  CControl::Deactivate();
}

void CCheckBox::DoGoodClick(int16_t) {
  // Swaps 0 and 1: 1 - 0 turns the box on, 1 - 1 turns it off. The supervisor gets the command
  // after the change and so reads the new value.
  SetValue(int16_t(1 - GetValue()));
  SendClickCmd();
}

void CRadioControl::DoGoodClick(int16_t) {
  if (GetValue() == 1) return;
  SetValue(1);
  SendClickCmd();
}

void CRadioControl::Dispose() {
  BroadcastChange(reasonRadioDisposed, nullptr);
  CButton::Dispose();
}
